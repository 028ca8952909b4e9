// The clock-and-scheduler part of a backend: time, sleeps, waits with a time-out, periodic tickers
// and one-shot timers. Real time on threads with a window; virtual time in headless runs, where the
// clock jumps from one due instant to the next whenever the engine waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qeli::platform {

// Ticks due at the same instant run in this order.
enum class TickOrder { Input = 0, Sound = 1, Frame = 2 };

// Ends its ticker or timer when destroyed.
class TickerHandle {
public:
    virtual ~TickerHandle() = default;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // A millisecond clock that wraps like the system's multimedia timer; never 0 in practice.
    virtual uint32_t nowMs() = 0;
    // Milliseconds since the backend was installed (virtual time in headless runs).
    virtual uint64_t elapsedMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    // Blocks until ready() holds or the time-out passes; `lock` guards what ready() reads and is held
    // on return. `changed` is notified by whoever makes ready() true. Returns ready().
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                           const std::function<bool()>& ready, std::optional<uint32_t> timeoutMs) = 0;
    // `tick` every `periodMs`, the first one period from now.
    virtual std::unique_ptr<TickerHandle> startTicker(TickOrder order, uint32_t periodMs,
                                                      std::function<void()> tick) = 0;
    // `fire` once, when elapsedMs() reaches `atElapsedMs` (at once when it has passed).
    virtual std::unique_ptr<TickerHandle> startTimer(TickOrder order, uint64_t atElapsedMs,
                                                     std::function<void()> fire) = 0;
};

}  // namespace qeli::platform
