// The input method's side of a text box: text input is on while a box has the keyboard focus, with
// the box's place so that the candidate window opens beside it; what the player is composing (the
// preedit) is kept here, and each change reaches the game window as WM_IME_COMPOSITION. Committed
// text arrives as WM_CHAR (input_messages.h).
#pragma once

#include <cstdint>
#include <string>

namespace qeli::platform {

// Any thread. The box's rectangle is in game-picture pixels.
void startTextInput(int x, int y, int width, int height);
void stopTextInput();

struct Composition {
    std::string utf8;  // empty when nothing is being composed
    int32_t cursor = 0;  // in characters from its start
};

Composition currentComposition();
// Backends, on the main thread: keeps the composition and tells the game window.
void reportComposition(Composition composition);

}  // namespace qeli::platform
