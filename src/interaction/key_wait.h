// The key wait: after a page of text the game waits here for the player, and here the reading modes
// act: skipping passes the wait, auto mode ends it by itself after the auto speed and the time the
// text took, a click or a Decide key ends it, and a click ends skipping.
#pragma once

#include <cstdint>

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

class Interaction;

// Bits of the key wait's function mask.
namespace key_wait_function {
inline constexpr int32_t kWindowErase = 0x002;
inline constexpr int32_t kWindowEraseKeys = 0x080;
}  // namespace key_wait_function

// `untilVoiceEnds` (`KeyVoiceWait`): the wait also ends about 100 ms after the voice has finished,
// and at once when none plays.
void keyWait(script::ScriptContext& context, Interaction& interaction, bool untilVoiceEnds = false);

}  // namespace qeli::interaction
