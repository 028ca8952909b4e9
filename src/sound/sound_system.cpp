/*
 * Runs the sound output: start opens the sink with a callback that mixes into each buffer it asks
 * for, gives the manager, CD and MIDI the mixer (or none when the sink fails), and starts a 100 ms
 * ticker that passes each the real time elapsed since its last run.
 */
#include "sound/sound_system.h"

namespace qeli::sound {

namespace {
constexpr uint32_t kTickMs = 100;
}

bool SoundSystem::start(platform::AudioSink& sink, bool logCurve) {
    // Stopping first lets start be called again on a running system.
    stop();
    bool on = sink.start(platform::AudioFormat{kOutputRate, 2}, [this](std::span<int16_t> out) { m_mixer.mix(out); });
    m_sink = on ? &sink : nullptr;
    m_manager.configure(on ? &m_mixer : nullptr, logCurve);
    m_cd.configure(on ? &m_mixer : nullptr, logCurve);
    m_midi.configure(on ? &m_mixer : nullptr, logCurve);
    m_lastTickMs = platform::elapsedMs();
    m_ticker = std::make_unique<platform::Ticker>(platform::TickOrder::Sound, kTickMs, [this] {
        uint64_t now = platform::elapsedMs();
        auto elapsed = uint32_t(now - m_lastTickMs);
        m_manager.tick(elapsed);
        m_cd.tick(elapsed);
        m_midi.tick(elapsed);
        m_lastTickMs = now;
    });
    return on;
}

// The tick ends first, then the device, then the sounds, the CD and MIDI (their buffers belong to the
// mixer).
void SoundSystem::stop() {
    m_ticker.reset();
    if (m_sink) m_sink->stop();
    m_sink = nullptr;
    m_manager.configure(nullptr, false);
    m_cd.configure(nullptr, false);
    m_midi.configure(nullptr, false);
}

}  // namespace qeli::sound
