/*
 * Connects the key wait to the sound manager: it flags each key wait under the manager's lock,
 * fades key-in-stop voices out at the wait's end, and maps the key-in sound stop setting onto the
 * preference, which stores it inverted. VoiceWatch sets the time-out of each turn of a key wait.
 */
#include "sound/key_wait_voices.h"

#include "saved/preferences.h"
#include "sound/sound_manager.h"

namespace qeli::sound {

namespace {

constexpr int32_t kVoiceFadeMs = 100;
constexpr uint32_t kVoiceTurnMs = 100;

}  // namespace

void noteKeyWait(script::ScriptContext& context) {
    if (SoundManager* m = context.services.sound) {
        auto lock = m->guard();
        m->voices.keyWaitPassed = true;
    }
}

bool keyInSoundStop(const script::ScriptContext& context) { return context.preferences.keyInSoundStopDefault == 0; }

void setKeyInSoundStop(script::ScriptContext& context, bool on) {
    context.preferences.keyInSoundStopDefault = on ? 0 : 1;
}

void stopVoicesAtKeyWaitEnd(script::ScriptContext& context) {
    if (context.services.sound && keyInSoundStop(context)) context.services.sound->fadeOutKeyInStop(kVoiceFadeMs);
}

std::optional<uint32_t> VoiceWatch::nextTurn(std::optional<uint32_t> autoWaitMs) {
    m_playedThisTurn = false;
    if (autoWaitMs) m_waitMs = *autoWaitMs;
    if (!m_untilVoiceEnds && !autoWaitMs) return std::nullopt;
    SoundManager* m = m_context.services.sound;
    m_playedThisTurn = m && m->anyKeyInStopVoicePlaying();
    m_shortTurns = m_shortTurns || m_playedThisTurn;
    // Example: with autoWaitMs 3000 and no voice yet, the turn is 3000; once any turn finds a
    // voice, that turn and every later one are 100.
    if (m_shortTurns) return kVoiceTurnMs;
    // KeyVoiceWait outside auto mode: no voice, no wait.
    return m_waitMs;
}

}  // namespace qeli::sound
