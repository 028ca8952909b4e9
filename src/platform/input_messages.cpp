/*
 * Builds the window messages for key presses, mouse key states and committed text.
 */
#include "platform/input_messages.h"

#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"

namespace qeli::platform {

WindowMessage keyMessage(int virtualKey, bool down, bool repeat, bool altHeld, int scanCode) {
    bool system = altHeld || virtualKey == vk::Menu || virtualKey == vk::F1 + 9;
    uint32_t message = down ? (system ? wm::SysKeyDown : wm::KeyDown) : (system ? wm::SysKeyUp : wm::KeyUp);
    // Example: scan code 0x1E pressed gives 0x001E0001; when released, bits 30 and 31 join it for
    // 0xC01E0001. The scan code is cut to its low byte.
    uint32_t lParam = 1u | (static_cast<uint32_t>(scanCode & 0xFF) << 16);
    if (repeat || !down) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    return WindowMessage{message, static_cast<uintptr_t>(virtualKey), static_cast<intptr_t>(lParam)};
}

uintptr_t mouseKeyBits(bool left, bool right, bool middle, bool shift, bool control) {
    return (left ? MK_LBUTTON : 0) | (right ? MK_RBUTTON : 0) | (middle ? MK_MBUTTON : 0) | (shift ? MK_SHIFT : 0) |
           (control ? MK_CONTROL : 0);
}

std::vector<WindowMessage> textMessages(std::string_view utf8) {
    std::vector<WindowMessage> messages;
    // Character by character, so that one character without a spelling loses only itself.
    while (!utf8.empty()) {
        // The character runs from a lead byte through the continuation bytes (10xxxxxx) that
        // follow it.
        size_t length = 1;
        while (length < utf8.size() && (static_cast<uint8_t>(utf8[length]) & 0xC0) == 0x80) ++length;
        if (auto sjis = utf8ToCp932(utf8.substr(0, length)))
            for (char byte : *sjis) messages.push_back({wm::Char, static_cast<uint8_t>(byte), 1});
        utf8.remove_prefix(length);
    }
    return messages;
}

}  // namespace qeli::platform
