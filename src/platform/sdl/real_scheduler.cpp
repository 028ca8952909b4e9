/*
 * Runs the window's scheduler on real threads: each ticker loops its callback on its own
 * ThreadObject, and each timer waits on its own std::thread for its instant or its cancellation.
 * Times come from the steady clock, with elapsed ones measured from m_start, which is set when the
 * scheduler is built. Destroying a handle ends its thread; the TickOrder argument is ignored.
 */
#include "platform/sdl/real_scheduler.h"

#include <thread>

#include "platform/thread.h"

namespace qeli::platform {

namespace {

class RealTicker final : public TickerHandle {
public:
    RealTicker(uint32_t periodMs, std::function<void()> tick)
        : m_thread([periodMs, tick = std::move(tick)](ThreadObject& self) {
              auto next = RealScheduler::SteadyClock::now();
              while (!self.stopRequested()) {
                  tick();
                  // The next instant grows from the last target, not from when tick returned, so
                  // slow ticks do not drift the schedule; after an overrun sleep_until returns at
                  // once and the ticks catch up.
                  next += std::chrono::milliseconds(periodMs);
                  std::this_thread::sleep_until(next);
              }
          }) {
        m_thread.start();
    }
    ~RealTicker() override { m_thread.stop(); }

private:
    ThreadObject m_thread;
};

// Its thread waits for the instant or the cancellation. A timer may be dropped from its own callback
// (the next one replaces it): the thread is then left to end by itself.
class RealTimer final : public TickerHandle {
public:
    RealTimer(RealScheduler::SteadyClock::time_point due, std::function<void()> fire) : m_shared(std::make_shared<Shared>()) {
        m_thread = std::thread([shared = m_shared, due, fire = std::move(fire)] {
            std::unique_lock lock(shared->mutex);
            // This is true only when cancelled, even at the deadline, so a cancelled timer never
            // fires; the predicate also absorbs spurious wake-ups.
            if (shared->cancelled.wait_until(lock, due, [&] { return shared->cancel; })) return;
            // fire may destroy this timer, and its destructor locks the same mutex.
            lock.unlock();
            fire();
        });
    }
    ~RealTimer() override {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->cancel = true;
        }
        m_shared->cancelled.notify_all();
        // Joining its own thread would throw, so a timer dropped from its own callback detaches;
        // the thread's copy of m_shared keeps the state alive.
        if (m_thread.get_id() == std::this_thread::get_id()) m_thread.detach();
        else m_thread.join();
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable cancelled;
        bool cancel = false;
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

}  // namespace

uint32_t RealScheduler::nowMs() {
    // Cut to 32 bits, it wraps every 2^32 ms, about 49.7 days.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

uint64_t RealScheduler::elapsedMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - m_start).count());
}

void RealScheduler::sleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool RealScheduler::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                              const std::function<bool()>& ready, std::optional<uint32_t> timeoutMs) {
    if (!timeoutMs) {
        changed.wait(lock, ready);
        return true;
    }
    return changed.wait_for(lock, std::chrono::milliseconds(*timeoutMs), ready);
}

std::unique_ptr<TickerHandle> RealScheduler::startTicker(TickOrder, uint32_t periodMs, std::function<void()> tick) {
    return std::make_unique<RealTicker>(std::max<uint32_t>(periodMs, 1), std::move(tick));
}

std::unique_ptr<TickerHandle> RealScheduler::startTimer(TickOrder, uint64_t atElapsedMs, std::function<void()> fire) {
    return std::make_unique<RealTimer>(m_start + std::chrono::milliseconds(atElapsedMs), std::move(fire));
}

}  // namespace qeli::platform
