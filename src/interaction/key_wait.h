// The key wait: after a page of text the game waits here for the player, and here the reading modes
// act: skipping passes the wait, auto mode ends it by itself after the auto speed and the time the
// text took, a click or a Decide key ends it, and a click ends skipping. It offers the system
// buttons (history, erase the text windows, skip, auto, already-read skip), the right-click sub-menu script
// and the script's own areas on a selector (key_wait_session.h).
#pragma once

#include <cstdint>

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

class Interaction;

// Bits of the key wait's function mask: what the key wait offers.
namespace key_wait_function {
inline constexpr int32_t kHistory = 0x001;
inline constexpr int32_t kWindowErase = 0x002;
inline constexpr int32_t kSubMenu = 0x004;
inline constexpr int32_t kUserAreas = 0x008;
inline constexpr int32_t kAutoMode = 0x010;
inline constexpr int32_t kSkip = 0x020;
inline constexpr int32_t kAlreadySkip = 0x040;
inline constexpr int32_t kWindowEraseKeys = 0x080;
inline constexpr int32_t kHistoryWheel = 0x100;
inline constexpr int32_t kHistoryKeys = 0x200;
}  // namespace key_wait_function

// `untilVoiceEnds` (`KeyVoiceWait`): the wait also ends about 100 ms after the voice has finished,
// and at once when none plays.
void keyWait(script::ScriptContext& context, Interaction& interaction, bool untilVoiceEnds = false);

}  // namespace qeli::interaction
