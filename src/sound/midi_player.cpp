/*
 * Plays one MIDI file at a time through a MusicTrack on the MIDI mixer line. play reads the named
 * file, checks it with checkMidiFile, takes a synthesiser shared between plays and built from the
 * SoundFont at first need, then hands the track a segment whose stream renders that file. m_lock
 * guards the SoundFont path, the synthesiser, its failure flag and the remembered file name; tick
 * advances the track and, when it gets the lock, forgets the name once the track has stopped.
 */
#include "sound/midi_player.h"

#include "files/error_log.h"
#include "platform/file_system.h"
#include "files/program_data.h"
#include "sound/fluid_midi.h"
#include "sound/midi_file.h"

namespace qeli::sound {

std::string defaultSoundFont() {
    const char* fluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    return platform::fileExists(fluid) ? fluid : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

MidiPlayer::MidiPlayer(files::GameFiles& files) : m_files(files), m_music(files, MixerLine::Midi), m_soundFont(defaultSoundFont()) {}

MidiPlayer::~MidiPlayer() = default;

void MidiPlayer::configure(Mixer* mixer, bool logCurve) {
    std::lock_guard lock(m_lock);
    m_music.configure(mixer, logCurve);
    m_fileName.clear();
}

void MidiPlayer::setSoundFont(std::string path) {
    std::lock_guard lock(m_lock);
    m_soundFont = std::move(path);
    // Dropping the synthesiser makes the next play build one from the new path; clearing the flag
    // lets a path that failed before be tried again.
    m_synth.reset();
    m_synthFailed = false;
}

void MidiPlayer::tick(uint32_t elapsedMs) {
    m_music.tick(elapsedMs);
    // A play that is loading the SoundFont holds the lock; the next tick looks again.
    std::unique_lock lock(m_lock, std::try_to_lock);
    if (lock && !m_fileName.empty() && !m_music.playing()) m_fileName.clear();
}

// A SoundFont that cannot be loaded is reported once, not at every file the game plays.
std::shared_ptr<MidiSynth> MidiPlayer::synth() {
    if (m_synth || m_synthFailed) return m_synth;
    auto made = createMidiSynth(m_soundFont);
    if (made) m_synth = *made;
    else files::appendToErrorLog("MIDI SoundFont Error[" + m_soundFont + "] " + made.reason());
    // Only reached while no synthesiser exists and none has failed, so each SoundFont path is
    // tried and logged at most once.
    m_synthFailed = !made;
    return m_synth;
}

void MidiPlayer::play(const std::string& name) {
    std::lock_guard lock(m_lock);
    m_music.stop();
    // Cleared before any check, so a play that fails leaves fileName() empty rather than naming
    // the music just stopped.
    m_fileName.clear();
    Segment segment;
    segment.name = name;
    segment.opened = true;
    segment.raw = m_files.read(name);
    if (!segment.raw) {
        files::appendToErrorLog("MIDI Access Error[" + name + "]");
        return;
    }
    if (auto checked = checkMidiFile(segment.raw->span()); !checked) {
        files::appendToErrorLog("MIDI Decode Error[" + name + "] " + checked.reason());
        return;
    }
    auto synthesiser = synth();
    // The SoundFont failure was already logged in synth(); this play stays silent with no name
    // kept.
    if (!synthesiser) return;
    segment.stream = openMidiStream(std::move(synthesiser), segment.raw->span());
    m_music.play(std::move(segment), false);
    m_fileName = name;
}

void MidiPlayer::stop() {
    std::lock_guard lock(m_lock);
    m_music.stop();
    m_fileName.clear();
}

std::string MidiPlayer::fileName() const {
    std::lock_guard lock(m_lock);
    return m_fileName;
}

}  // namespace qeli::sound
