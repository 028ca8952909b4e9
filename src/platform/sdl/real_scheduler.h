// The clock and scheduler of a run with a window: the steady clock, sleeps and waits of the calling
// thread, a thread per ticker, and a thread per one-shot timer.
//   [X] time, sleeps, waits with a time-out, tickers, one-shot timers
//   [ ] tickers of the same instant are not ordered (each has its own thread)
#pragma once

#include <chrono>

#include "platform/backend.h"

namespace qeli::platform {

class RealScheduler final : public Scheduler {
public:
    using SteadyClock = std::chrono::steady_clock;

    uint32_t nowMs() override;
    uint64_t elapsedMs() override;
    void sleepMs(uint32_t ms) override;
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                   const std::function<bool()>& ready, std::optional<uint32_t> timeoutMs) override;
    std::unique_ptr<TickerHandle> startTicker(TickOrder order, uint32_t periodMs, std::function<void()> tick) override;
    std::unique_ptr<TickerHandle> startTimer(TickOrder order, uint64_t atElapsedMs, std::function<void()> fire) override;

private:
    SteadyClock::time_point m_start = SteadyClock::now();
};

}  // namespace qeli::platform
