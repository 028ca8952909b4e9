// The headless audio sink: no device. While started it pulls the samples a device would have played,
// at the rate of virtual time (a sound tick every 10 ms pulls what those milliseconds hold), so a
// headless run mixes exactly what a real one would and the mixer's tests can read the result.
//   [X] pulls in virtual time, exactly sampleRate frames per second in total
//   [X] capture to a WAV file (--audio-capture): silence before the start, then every sample pulled
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/backend.h"

namespace qeli::platform {

class NullAudioSink final : public AudioSink {
public:
    NullAudioSink(Scheduler& scheduler, std::string capturePath = {})
        : m_scheduler(scheduler), m_capturePath(std::move(capturePath)) {}
    ~NullAudioSink() override;
    bool start(const AudioFormat& format, AudioPull pull) override;
    void stop() override;

private:
    void tick();
    void capture(std::span<const int16_t> samples);
    void captureSilenceUntil(uint64_t frames);
    void finishCapture();

    Scheduler& m_scheduler;
    std::mutex m_mutex;
    AudioFormat m_format;
    AudioPull m_pull;
    uint64_t m_startMs = 0;
    uint64_t m_framesPulled = 0;
    std::vector<int16_t> m_buffer;
    std::unique_ptr<TickerHandle> m_ticker;
    // The capture file, opened by the first start and completed when the sink ends.
    std::string m_capturePath;
    std::FILE* m_capture = nullptr;
    uint64_t m_framesCaptured = 0;
};

}  // namespace qeli::platform
