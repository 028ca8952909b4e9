/*
 * Replays a page's voice names on a single sound number, taking the sound manager's guard for each
 * change. A new replay first fades out and deletes whatever still plays on that number. stop waits
 * out the fade after the guard is released.
 */
#include "interaction/history_replay.h"

#include "platform/clock.h"
#include "sound/sound_manager.h"

namespace qeli::interaction {

namespace {

constexpr int32_t kFadeMs = 100;

}  // namespace

void VoiceReplay::play(const std::string& voiceNames) {
    if (!m_manager || m_number < 0 || voiceNames.empty()) return;
    auto lock = m_manager->guard();
    if (sound::SoundObject* previous = m_manager->find(m_number)) m_manager->fadeOutStopAndDelete(*previous, kFadeMs);
    sound::SoundObject& replay = m_manager->getOrCreate(m_number);
    m_manager->load(replay, voiceNames);
    m_manager->play(replay);
    m_played = true;
}

void VoiceReplay::stop() {
    if (!m_played) return;
    m_played = false;
    {
        auto lock = m_manager->guard();
        sound::SoundObject* replay = m_manager->find(m_number);
        if (!replay) return;
        m_manager->fadeOutStopAndDelete(*replay, kFadeMs);
    }
    // The guard's scope ends before this wait, so other sound calls are not held up for the 100
    // ms.
    platform::sleepMs(kFadeMs);
}

}  // namespace qeli::interaction
