// The interface of the objects that want the game window's messages for a while (a wait for the
// player, a movie): the window passes each message it receives, on the main thread, to every hook in
// its list after its own handling. Kept on this floor so that every subsystem above may wait so.
#pragma once

#include <atomic>
#include <cstdint>

namespace qeli::script {

// Posted by the game window's menu item テキストウィンドウを消す; only its hooks act on it (a key wait
// hides the text windows).
inline constexpr uint32_t MSG_HIDE_TEXT_WINDOW = 0x8064;

class classWindowMessageHook {
public:
    virtual ~classWindowMessageHook() = default;
    // Main thread: one message as the window received it (client coordinates).
    virtual intptr_t messageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Set while the hook must not be disturbed (a movie plays): no full-screen switch meanwhile.
    std::atomic<bool> busy{false};
};

}  // namespace qeli::script
