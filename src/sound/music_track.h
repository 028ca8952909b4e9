// One piece of music played through the mixer beside the game's numbered sounds: a CD track or a MIDI
// file. It is a streamed sound object on a sound manager of its own, so that it shares the refills,
// loops and end detection of the sound engine but never the script's numbers, groups or save records.
// It plays on a mixer line of its own, whose volume the player sets.
#pragma once

#include <cstdint>

#include "sound/sound_manager.h"

namespace qeli::sound {

class MusicTrack {
public:
    MusicTrack(files::GameFiles& files, MixerLine line) : m_manager(files, nullptr, false, line) {}

    // Sound on (with the mixer) or off; what played is forgotten.
    void configure(Mixer* mixer, bool logCurve) { m_manager.configure(mixer, logCurve); }
    // Plays `segment` (already opened: its bytes read and its decoder made) from its start.
    void play(Segment segment, bool loop);
    void stop();
    void setLoop(bool loop);
    // Heard now: started, not stopped, and not at the end of its data.
    bool playing();
    void tick(uint32_t elapsedMs) { m_manager.tick(elapsedMs); }

private:
    SoundObject& sound() { return m_manager.getOrCreate(1); }

    SoundManager m_manager;
};

}  // namespace qeli::sound
