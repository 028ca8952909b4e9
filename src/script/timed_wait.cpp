/*
 * Polls the platform clock until `ms` have passed since `start`, checking the time before
 * interruption and skipping, so a wait that has already run out reports Elapsed even when it is
 * also interrupted.
 */
#include "script/timed_wait.h"

#include <algorithm>

#include "platform/clock.h"

namespace qeli::script {

namespace {
constexpr uint32_t kPollMs = 100;
}

WaitEnd waitFromClock(const RunControl& run, uint32_t start, uint32_t ms,
                      const std::function<bool()>& skipping) {
    for (;;) {
        // Unsigned difference: the millisecond clock may wrap during the wait.
        uint32_t elapsed = platform::nowMs() - start;
        if (elapsed >= ms) return WaitEnd::Elapsed;
        if (run.interrupted()) return WaitEnd::Interrupted;
        if (skipping()) return WaitEnd::Skipped;
        // Sleeps only the time left, capped at 100 ms: with 250 ms left the sleep is 100.
        platform::sleepMs(std::min(ms - elapsed, kPollMs));
    }
}

}  // namespace qeli::script
