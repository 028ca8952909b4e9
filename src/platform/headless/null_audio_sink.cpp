/*
 * Stands in for an audio device. A virtual-time ticker every 10 ms pulls exactly the frames due
 * since start() and discards them, or appends them to a WAV file as 16-bit little-endian PCM. The
 * header is written with zero sizes when the file opens and rewritten with the real sizes by the
 * destructor. Gaps before or between starts are captured as silence, so the file keeps time with
 * the virtual clock. m_mutex guards the pull state that tick() and start() share.
 */
#include "platform/headless/null_audio_sink.h"

#include <cstring>

namespace qeli::platform {

namespace {

constexpr uint32_t kPullPeriodMs = 10;
constexpr size_t kWavHeaderBytes = 44;

void putLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

// A PCM WAV header for `dataBytes` of 16-bit samples.
void wavHeader(uint8_t (&h)[kWavHeaderBytes], const AudioFormat& format, uint32_t dataBytes) {
    // Block is the bytes per frame: stereo gives 4, so at 44100 Hz the byte rate below is 176400.
    uint32_t block = uint32_t(format.channels) * 2;
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes, which is the 36 remaining header
    // bytes plus the data.
    putLe(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe(h + 16, 16, 4);
    putLe(h + 20, 1, 2);
    putLe(h + 22, uint32_t(format.channels), 2);
    putLe(h + 24, uint32_t(format.sampleRate), 4);
    putLe(h + 28, uint32_t(format.sampleRate) * block, 4);
    putLe(h + 32, block, 2);
    putLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    putLe(h + 40, dataBytes, 4);
}

}  // namespace

NullAudioSink::~NullAudioSink() {
    stop();
    std::lock_guard lock(m_mutex);
    finishCapture();
}

bool NullAudioSink::start(const AudioFormat& format, AudioPull pull) {
    // The earlier ticker is stopped first, so the old pull is never called while the state is
    // replaced.
    stop();
    if (format.sampleRate <= 0 || format.channels <= 0 || !pull) return false;
    {
        std::lock_guard lock(m_mutex);
        m_format = format;
        m_pull = std::move(pull);
        m_startMs = m_scheduler.elapsedMs();
        m_framesPulled = 0;
        // The file is opened only on the first successful start; later starts append to the same
        // capture.
        if (!m_capturePath.empty() && !m_capture) {
            m_capture = std::fopen(m_capturePath.c_str(), "wb");
            if (!m_capture) std::fprintf(stderr, "qeli: cannot write %s\n", m_capturePath.c_str());
            uint8_t header[kWavHeaderBytes];
            wavHeader(header, m_format, 0);
            if (m_capture) std::fwrite(header, 1, sizeof header, m_capture);
        }
        // For example, a first start at 2500 ms at 44100 Hz captures 110250 frames of silence
        // before any sound.
        captureSilenceUntil(m_startMs * uint64_t(m_format.sampleRate) / 1000);
    }
    // The ticker is started after the lock is released; tick() takes m_mutex itself.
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
    // At 44100 Hz, 25 ms after start the due count is 1102, and at 35 ms it is 1543, so that tick
    // pulls 441 frames. Counting from the start keeps each truncation from adding up.
    uint64_t due = (m_scheduler.elapsedMs() - m_startMs) * uint64_t(m_format.sampleRate) / 1000;
    if (due <= m_framesPulled) return;
    // The buffer is interleaved by channel and zero-filled before the pull.
    m_buffer.assign(size_t(due - m_framesPulled) * size_t(m_format.channels), 0);
    m_framesPulled = due;
    m_pull(m_buffer);
    capture(m_buffer);
}

void NullAudioSink::capture(std::span<const int16_t> samples) {
    if (!m_capture) return;
    for (int16_t sample : samples) {
        // Low byte first, so the file is little-endian whatever the host's byte order.
        uint8_t le[2] = {uint8_t(uint16_t(sample)), uint8_t(uint16_t(sample) >> 8)};
        std::fwrite(le, 1, 2, m_capture);
    }
    m_framesCaptured += samples.size() / size_t(m_format.channels);
}

// Time the sink was not started (before the sound engine, or between two starts) is silence.
void NullAudioSink::captureSilenceUntil(uint64_t frames) {
    if (!m_capture || frames <= m_framesCaptured) return;
    std::vector<int16_t> silence(size_t(frames - m_framesCaptured) * size_t(m_format.channels), 0);
    capture(silence);
}

// The sizes in the header, once the data is complete; a WAV holds at most 4 GiB.
void NullAudioSink::finishCapture() {
    if (!m_capture) return;
    uint64_t bytes = m_framesCaptured * uint64_t(m_format.channels) * 2;
    uint8_t header[kWavHeaderBytes];
    // The data size is clamped so that 36 plus it still fits the 32-bit RIFF size.
    wavHeader(header, m_format, uint32_t(std::min<uint64_t>(bytes, 0xFFFF'FFFFu - 36)));
    // The final header overwrites the zero-size placeholder at the start of the file.
    std::fseek(m_capture, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, m_capture);
    std::fclose(m_capture);
    m_capture = nullptr;
}

}  // namespace qeli::platform
