#include "sound/fluid_midi.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "sound/mixer.h"

namespace qeli::sound {

namespace {

// Frames rendered at a time: the player's end is seen at this grain.
constexpr int kRenderFrames = 512;
// FluidSynth's default gain of 0.2 leaves General MIDI music far quieter than the game's sounds.
constexpr double kGain = 0.5;

// FluidSynth writes its messages to standard error; what matters reaches error.log through our own
// reasons instead.
void silenceLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

}  // namespace

class MidiSynth {
public:
    MidiSynth() : settings(new_fluid_settings()) {
        fluid_settings_setnum(settings, "synth.sample-rate", double(kOutputRate));
        fluid_settings_setnum(settings, "synth.gain", kGain);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        synth = new_fluid_synth(settings);
    }
    ~MidiSynth() {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    fluid_settings_t* settings;
    fluid_synth_t* synth = nullptr;
};

files::Result<std::shared_ptr<MidiSynth>> createMidiSynth(const std::string& path) {
    silenceLibraryMessages();
    auto synth = std::make_shared<MidiSynth>();
    if (!synth->settings || !synth->synth) return files::refuse("MIDI: the synthesiser cannot be started");
    if (path.empty() || fluid_synth_sfload(synth->synth, path.c_str(), 1) == FLUID_FAILED)
        return files::refuse("MIDI: no SoundFont could be loaded from \"" + path + "\"");
    return synth;
}

namespace {

class MidiStream final : public SampleStream {
public:
    MidiStream(std::shared_ptr<MidiSynth> synth, std::span<const uint8_t> smf) : m_synth(std::move(synth)), m_smf(smf) {
        start();
    }
    ~MidiStream() override { finish(); }

    const PcmFormat& format() const override { return m_format; }

    // Rendered as floats and rounded here: FluidSynth's own 16-bit output adds dither noise, which
    // would make a rest in the music, and a capture of it, never quite silent.
    size_t read(std::span<uint8_t> out) override {
        size_t frames = out.size() / 4;
        size_t done = 0;
        while (done < frames && m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING) {
            int count = int(std::min<size_t>(frames - done, kRenderFrames));
            if (fluid_synth_write_float(m_synth->synth, count, m_rendered.data(), 0, 2, m_rendered.data(), 1, 2) != FLUID_OK)
                break;
            uint8_t* bytes = out.data() + done * 4;
            for (size_t i = 0; i < size_t(count) * 2; ++i) {
                auto sample = uint16_t(int16_t(std::clamp(std::lround(m_rendered[i] * 32767.0f), -32768L, 32767L)));
                bytes[2 * i] = uint8_t(sample & 0xFF);
                bytes[2 * i + 1] = uint8_t(sample >> 8);
            }
            done += size_t(count);
        }
        return done * 4;
    }

    void rewind() override {
        finish();
        start();
    }

private:
    void start() {
        fluid_synth_system_reset(m_synth->synth);
        m_player = new_fluid_player(m_synth->synth);
        if (!m_player) return;
        if (fluid_player_add_mem(m_player, m_smf.data(), m_smf.size()) != FLUID_OK ||
            fluid_player_play(m_player) != FLUID_OK)
            finish();
    }

    // The notes still sounding are cut, so that the next file starts from silence.
    void finish() {
        if (!m_player) return;
        fluid_player_stop(m_player);
        delete_fluid_player(m_player);
        m_player = nullptr;
        fluid_synth_all_sounds_off(m_synth->synth, -1);
    }

    std::shared_ptr<MidiSynth> m_synth;
    std::span<const uint8_t> m_smf;
    fluid_player_t* m_player = nullptr;
    std::vector<float> m_rendered = std::vector<float>(size_t(kRenderFrames) * 2);
    PcmFormat m_format{2, kOutputRate, 16};
};

}  // namespace

std::unique_ptr<SampleStream> openMidiStream(std::shared_ptr<MidiSynth> synth, std::span<const uint8_t> smf) {
    return std::make_unique<MidiStream>(std::move(synth), smf);
}

}  // namespace qeli::sound
