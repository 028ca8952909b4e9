// The sound engine as the application runs it: the mixer on the platform's audio sink, the sound
// manager, CD audio and MIDI, and the sound tick every 100 ms on the scheduler (so virtual time
// drives it headless).
#pragma once

#include <memory>

#include "platform/audio_sink.h"
#include "platform/clock.h"
#include "sound/cd_audio.h"
#include "sound/midi_player.h"
#include "sound/mixer.h"
#include "sound/sound_manager.h"

namespace qeli::sound {

class SoundSystem {
public:
    explicit SoundSystem(files::GameFiles& files) : m_manager(files, nullptr, false), m_cd(files), m_midi(files) {}
    ~SoundSystem() { stop(); }

    // Opens the sink; false (and sound off) when no device can play. The tick runs either way.
    bool start(platform::AudioSink& sink, bool logCurve);
    void stop();
    SoundManager& manager() { return m_manager; }
    CdAudio& cd() { return m_cd; }
    MidiPlayer& midi() { return m_midi; }
    // The volume dialog's: per mille, kept whether sound is on or off; any thread.
    void setLineVolume(MixerLine line, int32_t perMille) { m_mixer.setLineVolume(line, perMille); }
    int32_t lineVolume(MixerLine line) const { return m_mixer.lineVolume(line); }

private:
    Mixer m_mixer;
    SoundManager m_manager;
    CdAudio m_cd;
    MidiPlayer m_midi;
    platform::AudioSink* m_sink = nullptr;
    std::unique_ptr<platform::Ticker> m_ticker;
    uint64_t m_lastTickMs = 0;
};

}  // namespace qeli::sound
