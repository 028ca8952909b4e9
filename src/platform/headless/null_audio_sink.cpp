#include "platform/headless/null_audio_sink.h"

namespace qeli::platform {

namespace {
constexpr uint32_t kPullPeriodMs = 10;
}

bool NullAudioSink::start(const AudioFormat& format, AudioPull pull) {
    stop();
    if (format.sampleRate <= 0 || format.channels <= 0 || !pull) return false;
    {
        std::lock_guard lock(m_mutex);
        m_format = format;
        m_pull = std::move(pull);
        m_startMs = m_scheduler.elapsedMs();
        m_framesPulled = 0;
    }
    m_ticker = m_scheduler.startTicker(TickOrder::Sound, kPullPeriodMs, [this] { tick(); });
    return true;
}

void NullAudioSink::stop() {
    m_ticker.reset();
    std::lock_guard lock(m_mutex);
    m_pull = nullptr;
}

// The frames due by now, counted from the start, so that rounding never drifts.
void NullAudioSink::tick() {
    std::lock_guard lock(m_mutex);
    if (!m_pull) return;
    uint64_t due = (m_scheduler.elapsedMs() - m_startMs) * uint64_t(m_format.sampleRate) / 1000;
    if (due <= m_framesPulled) return;
    m_buffer.assign(size_t(due - m_framesPulled) * size_t(m_format.channels), 0);
    m_framesPulled = due;
    m_pull(m_buffer);
}

}  // namespace qeli::platform
