// Replaying a page's voice from the history view through the replay sound number: the voice
// replayed before fades out over 100 ms while the new one starts; closing the view stops it.
#pragma once

#include <cstdint>
#include <string>

namespace qeli::sound {
class SoundManager;
}

namespace qeli::interaction {

class VoiceReplay {
public:
    // `number`: the replay sound number; -1 (none set) makes every replay do nothing.
    VoiceReplay(sound::SoundManager* manager, int32_t number) : m_manager(manager), m_number(number) {}

    void play(const std::string& voiceNames);
    // Fades the replay out over 100 ms, waits for the fade and deletes the sound.
    void stop();

private:
    sound::SoundManager* m_manager;
    int32_t m_number;
    bool m_played = false;
};

}  // namespace qeli::interaction
