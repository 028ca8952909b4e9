// The headless audio sink: no device. While started it pulls the samples a device would have played,
// at the rate of virtual time (a sound tick every 10 ms pulls what those milliseconds hold), so a
// headless run mixes exactly what a real one would and the mixer's tests can read the result.
//   [X] pulls in virtual time, exactly sampleRate frames per second in total
//   [ ] no capture to a file yet (--audio-capture)
#pragma once

#include <memory>
#include <mutex>

#include "platform/backend.h"

namespace qeli::platform {

class NullAudioSink final : public AudioSink {
public:
    explicit NullAudioSink(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~NullAudioSink() override { stop(); }
    bool start(const AudioFormat& format, AudioPull pull) override;
    void stop() override;

private:
    void tick();

    Scheduler& m_scheduler;
    std::mutex m_mutex;
    AudioFormat m_format;
    AudioPull m_pull;
    uint64_t m_startMs = 0;
    uint64_t m_framesPulled = 0;
    std::vector<int16_t> m_buffer;
    std::unique_ptr<TickerHandle> m_ticker;
};

}  // namespace qeli::platform
