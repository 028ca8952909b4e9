/*
 * Runs the engine's clock in virtual time. The clock moves only inside waitUntil, which jumps it
 * to the earliest of three instants: the next due timer, the wait's deadline and the time limit.
 * Each due callback runs on the waiting thread. Tickers and one-shot timers share one list of
 * Timer records guarded by m_mutex, and each handle removes its timer when it is destroyed.
 */
#include "platform/headless/virtual_scheduler.h"

#include <algorithm>
#include <limits>

namespace qeli::platform {

namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// Virtual time starts here rather than at 0, because scripts treat a clock value of 0 as "not started".
constexpr uint32_t kVirtualEpochMs = 10'000;

class VirtualTimerHandle final : public TickerHandle {
public:
    VirtualTimerHandle(VirtualScheduler& scheduler, int id) : m_scheduler(scheduler), m_id(id) {}
    ~VirtualTimerHandle() override { m_scheduler.removeTimer(m_id); }

private:
    VirtualScheduler& m_scheduler;
    int m_id;
};

}  // namespace

VirtualScheduler::VirtualScheduler(HeadlessOptions options)
    : m_limit(options.timeLimitMs), m_onTimeLimit(std::move(options.onTimeLimit)) {}

uint64_t VirtualScheduler::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

uint32_t VirtualScheduler::nowMs() { return kVirtualEpochMs + static_cast<uint32_t>(now()); }

// A local mutex and a predicate that is never true make this a plain wait. It returns once ms of
// virtual time have passed or the limit is reached, having run the timers due meanwhile.
void VirtualScheduler::sleepMs(uint32_t ms) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    waitUntil(lock, [] { return false; }, ms);
}

bool VirtualScheduler::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable&,
                                 const std::function<bool()>& ready, std::optional<uint32_t> timeoutMs) {
    return waitUntil(lock, ready, timeoutMs);
}

std::unique_ptr<TickerHandle> VirtualScheduler::startTicker(TickOrder order, uint32_t periodMs,
                                                            std::function<void()> tick) {
    // A zero period is raised to 1, since period 0 marks a timer as one-shot.
    uint32_t period = std::max<uint32_t>(periodMs, 1);
    return std::make_unique<VirtualTimerHandle>(*this, addTimer(order, period, now() + period, std::move(tick)));
}

std::unique_ptr<TickerHandle> VirtualScheduler::startTimer(TickOrder order, uint64_t atElapsedMs,
                                                           std::function<void()> fire) {
    return std::make_unique<VirtualTimerHandle>(*this, addTimer(order, 0, atElapsedMs, std::move(fire)));
}

int VirtualScheduler::addTimer(TickOrder order, uint32_t period, uint64_t due, std::function<void()> tick) {
    std::lock_guard lock(m_mutex);
    int id = m_nextId++;
    // A due instant that has already passed is moved to now, so the timer fires at the next
    // advance without the clock going back.
    m_timers.push_back(std::make_shared<Timer>(Timer{id, order, period, std::max(due, m_now), std::move(tick)}));
    return id;
}

void VirtualScheduler::removeTimer(int id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [id](const auto& t) { return t->id == id; });
}

uint64_t VirtualScheduler::nextDueInstant() const {
    uint64_t next = kNever;
    for (const auto& t : m_timers) next = std::min(next, t->due);
    return next;
}

std::shared_ptr<VirtualScheduler::Timer> VirtualScheduler::nextDueTimer(uint64_t target) {
    std::shared_ptr<Timer> best;
    for (const auto& t : m_timers) {
        if (t->due > target) continue;
        // Earliest due comes first. At equal due the lower TickOrder wins, and at equal order the
        // one added first wins, since the comparison is strict.
        if (!best || t->due < best->due || (t->due == best->due && t->order < best->order)) best = t;
    }
    return best;
}

void VirtualScheduler::advanceTo(uint64_t target) {
    for (;;) {
        std::shared_ptr<Timer> timer;
        {
            std::lock_guard lock(m_mutex);
            timer = nextDueTimer(target);
            if (!timer) {
                m_now = std::max(m_now, target);
                return;
            }
            m_now = std::max(m_now, timer->due);
            // A periodic timer is rescheduled before its tick runs. Example: period 10, due 10,
            // target 25: it ticks at 10 and at 20, then the clock is set to 25 with the timer due
            // at 30.
            if (timer->period == 0) std::erase(m_timers, timer);
            else timer->due += timer->period;
        }
        // The tick runs with m_mutex released, and the shared_ptr keeps the callback alive even if
        // the tick removes its own timer.
        timer->tick();
    }
}

void VirtualScheduler::reachLimit() {
    std::function<void()> onLimit;
    {
        std::lock_guard lock(m_mutex);
        if (m_limitReached) return;
        m_limitReached = true;
        onLimit = m_onTimeLimit;
    }
    if (onLimit) onLimit();
}

bool VirtualScheduler::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                                 std::optional<uint32_t> timeoutMs) {
    const uint64_t start = now();
    const uint64_t deadline = timeoutMs ? start + *timeoutMs : kNever;
    for (;;) {
        if (ready()) return true;
        uint64_t next;
        {
            std::lock_guard guard(m_mutex);
            // A time-out of 0 sets the deadline to the start, so the wait returns false after a
            // single check of ready().
            if (m_now >= deadline) return false;
            if (m_now >= m_limit) next = kNever;
            else next = std::min({nextDueInstant(), deadline, m_limit});
        }
        // The caller's lock is released while the clock advances, so ticks can take it and change
        // what ready() reads.
        lock.unlock();
        if (next == kNever) {
            // Nothing can end this wait any more: the run has reached its time limit.
            reachLimit();
            lock.lock();
            return ready();
        }
        advanceTo(next);
        lock.lock();
    }
}

}  // namespace qeli::platform
