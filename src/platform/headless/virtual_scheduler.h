// The headless clock and scheduler: virtual time. The clock stands still while the engine computes
// and jumps from one due instant to the next when it waits, running the tickers and timers due by
// then in a fixed order (input, sound, frame) on the waiting thread. A run is therefore
// deterministic and takes only as long as its computation.
//   [X] sleeps, waits with and without a time-out, periodic tickers, one-shot timers
//   [X] the time limit: a wait that nothing can end runs the clock to it
//   [ ] nothing missing for the engine's present needs
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace qeli::platform {

class VirtualScheduler final : public Scheduler {
public:
    explicit VirtualScheduler(HeadlessOptions options);

    uint32_t nowMs() override;
    uint64_t elapsedMs() override { return now(); }
    void sleepMs(uint32_t ms) override;
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                   const std::function<bool()>& ready, std::optional<uint32_t> timeoutMs) override;
    std::unique_ptr<TickerHandle> startTicker(TickOrder order, uint32_t periodMs, std::function<void()> tick) override;
    std::unique_ptr<TickerHandle> startTimer(TickOrder order, uint64_t atElapsedMs, std::function<void()> fire) override;

    uint64_t now() const;
    void removeTimer(int id);

private:
    struct Timer {
        int id;
        TickOrder order;
        uint32_t period;  // 0 for a one-shot timer
        uint64_t due;
        std::function<void()> tick;
    };

    int addTimer(TickOrder order, uint32_t period, uint64_t due, std::function<void()> tick);
    // The form of every headless wait; see Scheduler::waitUntil.
    bool waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                   std::optional<uint32_t> timeoutMs);
    // Runs every tick due at or before `target`, then sets the clock to `target`.
    void advanceTo(uint64_t target);
    std::shared_ptr<Timer> nextDueTimer(uint64_t target);
    uint64_t nextDueInstant() const;
    void reachLimit();

    mutable std::mutex m_mutex;
    uint64_t m_now = 0;
    uint64_t m_limit;
    std::function<void()> m_onTimeLimit;
    bool m_limitReached = false;
    int m_nextId = 1;
    std::vector<std::shared_ptr<Timer>> m_timers;
};

}  // namespace qeli::platform
