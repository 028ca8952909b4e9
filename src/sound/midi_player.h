// `MIDIPlay` and `MIDIStop`: one MIDI file at a time, read from the game's files, checked, and
// rendered by FluidSynth with a General MIDI SoundFont into the mixer. When the file has played to its
// end the player forgets it, as the sequencer's end-of-play notice made the original do. One per
// engine; the SoundFont is loaded at the first play.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sound/music_track.h"

namespace qeli::sound {

class MidiSynth;

// The SoundFont used when the player names none: Debian's FluidR3 set when installed, else TimGM6mb.
std::string defaultSoundFont();

class MidiPlayer {
public:
    explicit MidiPlayer(files::GameFiles& files);
    ~MidiPlayer();

    void configure(Mixer* mixer, bool logCurve);
    // Before the first play (`--soundfont FILE`).
    void setSoundFont(std::string path);
    void tick(uint32_t elapsedMs);

    // Stops what plays, then plays `name`; a file that is missing or cannot be played, or a SoundFont
    // that cannot be loaded, is a line in error.log and silence.
    void play(const std::string& name);
    void stop();
    // The file being played; empty when none.
    std::string fileName() const;

private:
    std::shared_ptr<MidiSynth> synth();

    files::GameFiles& m_files;
    MusicTrack m_music;
    mutable std::mutex m_lock;
    std::string m_soundFont;
    std::shared_ptr<MidiSynth> m_synth;
    bool m_synthFailed = false;
    std::string m_fileName;
};

}  // namespace qeli::sound
