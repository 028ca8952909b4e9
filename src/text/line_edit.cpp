/*
 * Keeps Shift-JIS text as bytes with a caret and an anchor, the selection lying between them.
 * Every move and deletion goes through nextBoundary or previousBoundary, which scan from a
 * character start, so the caret lands only on character starts. Edits first remove the selection
 * through eraseSelection and then insert at the caret. typeByte holds a lead byte in m_pendingLead
 * until its trail byte arrives.
 */
#include "text/line_edit.h"

#include <algorithm>

#include "platform/text_encoding.h"

namespace qeli::text {

void LineEdit::setText(std::string_view shiftJis) {
    m_text = std::string(shiftJis);
    m_caret = m_anchor = m_text.size();
    // A half-typed character is dropped with the old text.
    m_pendingLead = -1;
}

// Boundaries are found from the start: a trail byte can look like a lead byte.
size_t LineEdit::nextBoundary(size_t offset) const {
    if (offset >= m_text.size()) return m_text.size();
    // A lead byte in the last position is clamped to the end, so it counts as one byte.
    size_t step = platform::isCp932LeadByte(static_cast<uint8_t>(m_text[offset])) ? 2 : 1;
    return std::min(offset + step, m_text.size());
}

size_t LineEdit::previousBoundary(size_t offset) const {
    size_t at = 0;
    // Walks forward from 0 to the last boundary before offset: with a one-byte, a two-byte and a
    // one-byte character (starts 0, 1, 3), offset 3 gives 1. Offset 0 gives 0.
    for (size_t next = nextBoundary(at); next < offset; next = nextBoundary(at)) at = next;
    return offset == 0 ? 0 : at;
}

void LineEdit::eraseSelection() {
    m_text.erase(selectionBegin(), selectionEnd() - selectionBegin());
    m_caret = m_anchor = selectionBegin();
}

void LineEdit::typeByte(uint8_t byte) {
    std::string character;
    if (m_pendingLead >= 0) {
        // Any byte after a lead byte completes the pair, even a control byte.
        character = {static_cast<char>(m_pendingLead), static_cast<char>(byte)};
        m_pendingLead = -1;
    } else if (platform::isCp932LeadByte(byte)) {
        m_pendingLead = byte;
        return;
    } else if (byte < 0x20 || byte == 0x7F) {
        return;
    } else {
        character = std::string(1, static_cast<char>(byte));
    }
    eraseSelection();
    m_text.insert(m_caret, character);
    m_caret = m_anchor = m_caret + character.size();
}

void LineEdit::backspace() {
    // With no selection, the anchor moves back one character so that eraseSelection removes it; at
    // offset 0 nothing is removed.
    if (selectionBegin() == selectionEnd()) m_anchor = previousBoundary(m_caret);
    eraseSelection();
}

void LineEdit::deleteForward() {
    // With no selection, the anchor moves on one character; at the end nothing is removed.
    if (selectionBegin() == selectionEnd()) m_anchor = nextBoundary(m_caret);
    eraseSelection();
}

void LineEdit::moveTo(size_t offset, bool extend) {
    m_caret = offset;
    if (!extend) m_anchor = offset;
}

void LineEdit::moveLeft(bool extend) {
    // Without Shift, Left from a selection lands at its start, as in the system's edit control.
    if (!extend && selectionBegin() != selectionEnd()) return moveTo(selectionBegin(), false);
    moveTo(previousBoundary(m_caret), extend);
}

void LineEdit::moveRight(bool extend) {
    if (!extend && selectionBegin() != selectionEnd()) return moveTo(selectionEnd(), false);
    moveTo(nextBoundary(m_caret), extend);
}

void LineEdit::moveHome(bool extend) { moveTo(0, extend); }

void LineEdit::moveEnd(bool extend) { moveTo(m_text.size(), extend); }

void LineEdit::placeCaret(size_t offset) {
    size_t at = 0;
    while (at < m_text.size() && nextBoundary(at) <= offset) at = nextBoundary(at);
    moveTo(at, false);
}

}  // namespace qeli::text
