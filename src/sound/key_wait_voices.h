// The voice as the key wait sees it: every key wait lets the next voice fade out the one before,
// the end of a key wait fades the voices out when the player's key-in sound stop is on, and in
// auto mode (always in `KeyVoiceWait`) a playing voice keeps the wait going in 100 ms turns.
// The voice is a sound of a key-in-stop group that plays once and that no silent group holds.
#pragma once

#include <cstdint>
#include <optional>

#include "script/script_context.h"

namespace qeli::sound {

// Every key wait, as it starts.
void noteKeyWait(script::ScriptContext& context);
// Key-in sound stop: System.dat keeps its inverse, whose 0 means on.
bool keyInSoundStop(const script::ScriptContext& context);
void setKeyInSoundStop(script::ScriptContext& context, bool on);
// The end of a key wait, and a key wait passed while skipping: the voices fade out over 100 ms
// when key-in sound stop is on.
void stopVoicesAtKeyWaitEnd(script::ScriptContext& context);

// The turns of one key wait's wait loop as the voice shapes them.
class VoiceWatch {
public:
    // `untilVoiceEnds`: asks for the voice on every turn, in auto mode or not (`KeyVoiceWait`).
    VoiceWatch(script::ScriptContext& context, bool untilVoiceEnds)
        : m_context(context), m_untilVoiceEnds(untilVoiceEnds) {}

    // The time-out of the next turn; `autoWaitMs` is auto mode's wait time while auto mode is on.
    // None: the turn waits without limit.
    std::optional<uint32_t> nextTurn(std::optional<uint32_t> autoWaitMs);
    // After a turn that timed out: the voice played when it began, so the wait goes on.
    bool voiceKeptWaiting() const { return m_playedThisTurn; }

private:
    script::ScriptContext& m_context;
    bool m_untilVoiceEnds;
    bool m_playedThisTurn = false;
    // The wait time: auto mode's, kept when a click ends auto mode during the wait; 0 without it.
    uint32_t m_waitMs = 0;
    // Once a turn found the voice playing, every later turn is 100 ms.
    bool m_shortTurns = false;
};

}  // namespace qeli::sound
