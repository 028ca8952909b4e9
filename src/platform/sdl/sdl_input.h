// SDL input events as the engine's window messages, with Windows virtual-key codes.
//   [X] keys by position (scan code) on Japanese and US layouts, buttons, moves, wheel, close/move/size
//   [ ] double clicks (WM_LBUTTONDBLCLK); text is handled by the presenter (WM_CHAR)
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/window_messages.h"

namespace qeli::platform {

// The virtual-key code of a physical key, 0 for keys the original's keyboard layout does not have.
int virtualKeyFromScancode(SDL_Scancode scancode);
// A key that gives the virtual-key code; SDL_SCANCODE_UNKNOWN when no key does.
SDL_Scancode scancodeFromVirtualKey(int virtualKey);
std::optional<WindowMessage> translateSdlEvent(const SDL_Event& event);

}  // namespace qeli::platform
