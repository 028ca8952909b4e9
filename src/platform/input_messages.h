// Input as the game window receives it, built the same way for every source (the SDL backend's
// devices, scripted input): key messages with their lParam bits, mouse messages with their key-state
// bits, and typed text as WM_CHAR messages.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/window_messages.h"

namespace qeli::platform {

// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP for Alt combinations and F10, as the original's window saw
// them. lParam: repeat count 1, the scan code, bit 30 = key was already down, bit 31 = released.
WindowMessage keyMessage(int virtualKey, bool down, bool repeat, bool altHeld, int scanCode);

// MK_* bits for the buttons and modifier keys held.
uintptr_t mouseKeyBits(bool left, bool right, bool middle, bool shift, bool control);

// Committed text: one WM_CHAR per Shift-JIS byte (lead byte, then trail byte), as a window that
// takes ANSI text receives what an input method commits. Characters without a Shift-JIS spelling
// are left out.
std::vector<WindowMessage> textMessages(std::string_view utf8);

}  // namespace qeli::platform
