// The editing of a one-line text box: Shift-JIS text with a caret and a selection, moved and edited a
// whole character at a time (a double-byte character is never split), and typed bytes that arrive one
// at a time (a lead byte waits for its trail byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qeli::text {

class LineEdit {
public:
    const std::string& text() const { return m_text; }
    size_t caret() const { return m_caret; }
    // The selection as [begin, end) byte offsets; empty when begin == end.
    size_t selectionBegin() const { return std::min(m_anchor, m_caret); }
    size_t selectionEnd() const { return std::max(m_anchor, m_caret); }

    // Replaces the text; the caret goes to its end, nothing is selected.
    void setText(std::string_view shiftJis);
    // One typed byte (a WM_CHAR): control bytes are ignored; a character replaces the selection.
    void typeByte(uint8_t byte);
    void backspace();
    void deleteForward();
    // Arrow, Home and End: with `extend` the selection grows from its anchor, else it is dropped.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    void moveHome(bool extend);
    void moveEnd(bool extend);
    // Places the caret at a character boundary (a click), dropping the selection.
    void placeCaret(size_t offset);
    void clearSelection() { m_anchor = m_caret; }

private:
    size_t previousBoundary(size_t offset) const;
    size_t nextBoundary(size_t offset) const;
    void moveTo(size_t offset, bool extend);
    void eraseSelection();

    std::string m_text;
    size_t m_caret = 0;
    size_t m_anchor = 0;
    int m_pendingLead = -1;
};

}  // namespace qeli::text
