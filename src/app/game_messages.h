// The game window's own messages, which it posts to itself and passes to its hooks: the numbers the
// original's window procedures and message hooks know them by.
#pragma once

#include <cstdint>

#include "script/window_message_hook.h"

namespace qeli::app {

inline constexpr uint32_t MSG_POPUP_SAVE_MENU = 0x8003;
inline constexpr uint32_t MSG_POPUP_LOAD_MENU = 0x8004;
inline constexpr uint32_t MSG_POPUP_FONT_MENU = 0x8005;
inline constexpr uint32_t MSG_VOLUME_DIALOG = 0x8006;
inline constexpr uint32_t MSG_HOOK_REMOVED = 0x8007;
inline constexpr uint32_t MSG_CURSOR_SHOW = 0x800B;
inline constexpr uint32_t MSG_CURSOR_HIDE = 0x800C;
inline constexpr uint32_t MSG_SAVE_FILE_DIALOG = 0x800F;
using script::MSG_HIDE_TEXT_WINDOW;

}  // namespace qeli::app
