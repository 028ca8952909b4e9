// What the game window does with its input while the game's text box is open: typed bytes, the input
// method's composition and the editing keys go to the box; of the other keys, those the box keeps to
// itself never reach the game, as the system's edit control had the keyboard focus; a left click on
// the box places its caret and is the box's too.
#pragma once

#include <cstdint>

#include "interaction/interaction.h"
#include "text/text_box.h"

namespace qeli::app {

// Main thread. True when the message was the box's alone (the game window must not handle it).
// `gameX`, `gameY`: where a mouse message points, in game-picture pixels.
bool textBoxTakesInput(text::TextBox& box, const interaction::Interaction& interaction, uint32_t message,
                       uintptr_t wParam, int32_t gameX, int32_t gameY);

}  // namespace qeli::app
