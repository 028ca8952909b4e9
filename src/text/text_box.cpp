/*
 * A one-line text box shared between threads: input handlers (typed bytes, edit keys, input-method
 * composition, clicks) and the painter all take m_lock, then read or change the LineEdit and the
 * place. Each change widens m_damage by the box's rectangle, and takeDamage hands over that union
 * and resets it. While the box is closed, the editing calls return false and change nothing.
 * drawOver splits the text into runs before, inside and after the selection, inserts the
 * composition at the caret, and paints them left to right with the plain font, followed by a
 * one-pixel caret.
 */
#include "text/text_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text_encoding.h"
#include "platform/text_input.h"
#include "platform/virtual_keys.h"
#include "text/fonts.h"
#include "text/glyph_rasteriser.h"

namespace qeli::text {

namespace {

constexpr uint32_t kHighlightText = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0x000000;

// The selection's background: the system's highlight-text colour, unless the text has that colour.
uint32_t selectionBackground(uint32_t text) {
    // Text in any colour but white gets a white selection background; white text gets blue.
    if (text != kHighlightText) return kHighlightText;
    return text != kBlue ? kBlue : kBlack;
}

graphics::Rect rectOf(const TextBoxPlace& place) {
    // Right and bottom are exclusive.
    return {place.x, place.y, place.x + place.width, place.y + place.height};
}

}  // namespace

struct TextBox::Run {
    std::string text;
    bool selected = false;
    bool composing = false;
};

void TextBox::damageLocked() {
    if (m_place) m_damage = graphics::unite(m_damage, rectOf(*m_place));
    m_damaged = true;
}

void TextBox::open(const TextBoxPlace& place) {
    {
        std::lock_guard lock(m_lock);
        // The damage is taken both before and after the place changes, so the old area and the new
        // one are both redrawn.
        damageLocked();
        m_place = place;
        // A fresh editor: empty text, caret at 0, no half-typed character.
        m_edit = {};
        m_composition.clear();
        damageLocked();
    }
    // Outside the lock: the main thread may be feeding the box meanwhile.
    platform::startTextInput(place.x, place.y, place.width, place.height);
}

void TextBox::close() {
    {
        std::lock_guard lock(m_lock);
        // Closing a closed box does nothing and does not stop text input again.
        if (!m_place) return;
        damageLocked();
        m_place.reset();
        m_composition.clear();
    }
    platform::stopTextInput();
}

bool TextBox::isOpen() const {
    std::lock_guard lock(m_lock);
    return m_place.has_value();
}

std::string TextBox::text() const {
    std::lock_guard lock(m_lock);
    return m_place ? m_edit.text() : std::string();
}

void TextBox::setText(std::string_view shiftJis) {
    std::lock_guard lock(m_lock);
    if (!m_place) return;
    m_edit.setText(shiftJis);
    damageLocked();
}

bool TextBox::typeByte(uint8_t byte) {
    std::lock_guard lock(m_lock);
    if (!m_place) return false;
    m_edit.typeByte(byte);
    damageLocked();
    return true;
}

bool TextBox::editKey(int virtualKey, bool shift) {
    namespace vk = platform::vk;
    std::lock_guard lock(m_lock);
    if (!m_place) return false;
    switch (virtualKey) {
    case vk::Back: m_edit.backspace(); break;
    case vk::Delete: m_edit.deleteForward(); break;
    case vk::Left: m_edit.moveLeft(shift); break;
    case vk::Right: m_edit.moveRight(shift); break;
    case vk::Home: m_edit.moveHome(shift); break;
    case vk::End: m_edit.moveEnd(shift); break;
    default: return false;
    }
    damageLocked();
    return true;
}

bool TextBox::compositionChanged() {
    // The composition is read before the lock is taken.
    platform::Composition composition = platform::currentComposition();
    std::lock_guard lock(m_lock);
    if (!m_place) return false;
    // The part before the input method's cursor, to place the caret inside the composition.
    m_composition = platform::utf8ToCp932(composition.utf8).value_or("");
    std::string before;
    size_t taken = 0;
    // Walks composition.cursor UTF-8 characters, each a lead byte and its 10xxxxxx continuation
    // bytes; a negative cursor counts as 0.
    for (size_t at = 0; at < composition.utf8.size() && taken < size_t(std::max(composition.cursor, 0)); ++taken) {
        size_t length = 1;
        while (at + length < composition.utf8.size() && (uint8_t(composition.utf8[at + length]) & 0xC0) == 0x80) ++length;
        before += composition.utf8.substr(at, length);
        at += length;
    }
    // The prefix is converted to CP932, so the caret is a byte offset into m_composition: a cursor
    // of 2 after two kana gives 4.
    m_compositionCaret = platform::utf8ToCp932(before).value_or("").size();
    damageLocked();
    return true;
}

bool TextBox::press(int32_t x, int32_t y, bool down) {
    std::lock_guard lock(m_lock);
    if (!m_place) return false;
    const TextBoxPlace& place = *m_place;
    // A click outside returns false; a release inside is accepted but leaves the caret where it
    // is.
    if (x < place.x || y < place.y || x >= place.x + place.width || y >= place.y + place.height) return false;
    if (!down) return true;
    // The first boundary whose left part reaches past the point, or the end.
    const std::string& text = m_edit.text();
    size_t chosen = text.size();
    // Each prefix, through the next character, is drawn to measure its width; the caret goes
    // before the first character whose middle lies right of the click.
    for (size_t at = 0, previousWidth = 0; at < text.size();) {
        size_t next = at + (platform::isCp932LeadByte(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1);
        const auto width = size_t(m_fonts.drawPlain(0, place.height, text.substr(0, next)).width);
        // With prefix widths 8 and 16, a click 5 pixels in fails 5 < (0 + 8) / 2, then passes 5 <
        // (8 + 16) / 2, so the caret goes to offset 1.
        if (size_t(x - place.x) < (previousWidth + width) / 2) {
            chosen = at;
            break;
        }
        previousWidth = width;
        at = next;
    }
    m_edit.placeCaret(chosen);
    damageLocked();
    return true;
}

graphics::Rect TextBox::takeDamage() {
    std::lock_guard lock(m_lock);
    m_damaged = false;
    // Returns the union of the damage and leaves an empty rectangle.
    return std::exchange(m_damage, {});
}

// Called from drawOver under the lock with the box open; it returns the run's full width even when
// clipped, so the pen still advances.
int32_t TextBox::paintRun(graphics::Surface& frame, const graphics::Rect& area, const Run& run, int32_t x) const {
    const TextBoxPlace& place = *m_place;
    InkImage ink = m_fonts.drawPlain(0, place.height, run.text);
    const auto colour = static_cast<uint32_t>(place.colour) & 0xFFFFFF;
    graphics::Rect cell = graphics::intersect({x, place.y, x + ink.width, place.y + place.height}, area);
    if (run.selected && !graphics::isEmpty(cell))
        frame.fillRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, selectionBackground(colour));
    for (int32_t row = cell.top; row < cell.bottom; ++row)
        for (int32_t column = cell.left; column < cell.right; ++column) {
            const int32_t inkX = column - x, inkY = row - place.y;
            // The composition is underlined along the box's bottom row.
            const bool underline = run.composing && row == place.y + place.height - 1;
            // inkY is checked because the ink may be shorter than the box; inkX is always within
            // the ink, since the cell ends at x + ink.width.
            if (underline || (inkY < ink.height && ink.at(inkX, inkY))) frame.setPixel(column, row, colour);
        }
    return ink.width;
}

// The text as runs: before the selection, the selection, after it, with the composition at the caret.
void TextBox::drawOver(graphics::Surface& frame, const graphics::Rect& clip) {
    std::lock_guard lock(m_lock);
    if (!m_place) return;
    const TextBoxPlace& place = *m_place;
    const graphics::Rect area = graphics::intersect(graphics::intersect(rectOf(place), clip), {0, 0, frame.width(), frame.height()});
    if (graphics::isEmpty(area)) return;
    const std::string& text = m_edit.text();
    const size_t begin = m_edit.selectionBegin(), end = m_edit.selectionEnd(), caret = m_edit.caret();
    std::vector<Run> runs{{text.substr(0, begin)}, {text.substr(begin, end - begin), true}, {text.substr(end)}};
    // The caret sits at one end of the selection: at its start, or when nothing is selected, the
    // composition goes before the selection run (index 1), else after it (index 2).
    const size_t caretRun = caret == begin ? 1 : 2;
    runs.insert(runs.begin() + caretRun, Run{m_composition, false, true});
    int32_t x = place.x, caretX = place.x;
    for (size_t i = 0; i < runs.size(); ++i) {
        // The caret is placed inside the composition by the width of its first m_compositionCaret
        // bytes.
        if (i == caretRun) caretX = x + (m_composition.empty() ? 0 : m_fonts.drawPlain(0, place.height, m_composition.substr(0, m_compositionCaret)).width);
        if (!runs[i].text.empty()) x += paintRun(frame, area, runs[i], x);
    }
    // The caret is drawn only when it falls inside the painted area.
    if (caretX >= area.left && caretX < area.right)
        frame.fillRect(caretX, area.top, 1, area.bottom - area.top, static_cast<uint32_t>(place.colour) & 0xFFFFFF);
}

}  // namespace qeli::text
