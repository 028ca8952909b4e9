// The buttons of a message box as the player sees them (the labels of the Japanese system boxes) and
// what the keyboard does in a box: the first button has the focus and is the default, Enter and Space
// press the focused button, the arrow keys and Tab move the focus round the buttons, a button's letter
// presses it, and Escape answers only where the system box lets it: Cancel, or OK when OK is alone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/message_box.h"

namespace qeli::platform {

struct BoxButtonFace {
    BoxAnswer answer;
    std::string_view label;  // UTF-8
    char letter;             // the key that presses it, 0 for none
};

std::span<const BoxButtonFace> boxButtonFaces(BoxButtons buttons);
// The answer of Escape and of closing the box; none for Yes/No and Abort/Retry/Ignore.
std::optional<BoxAnswer> escapeAnswer(BoxButtons buttons);

enum class BoxKey { Enter, Space, Escape, Previous, Next, Letter };

class BoxKeyboard {
public:
    explicit BoxKeyboard(BoxButtons buttons) : m_buttons(buttons) {}
    // Index of the focused button.
    size_t focus() const { return m_focus; }
    void setFocus(size_t index);
    // The answer the key gives, if any; `letter` is the key's letter for BoxKey::Letter.
    std::optional<BoxAnswer> press(BoxKey key, char letter = 0);

private:
    BoxButtons m_buttons;
    size_t m_focus = 0;
};

}  // namespace qeli::platform
