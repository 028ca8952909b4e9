// The engine's one wait. The game thread sleeps until something it may be waiting for happens —
// input, a frame done, a sound ended, a timer, an interruption (quit, restart, load, exit) or
// skipping — and then looks again. Whoever changes such a thing signals the wake; a change that no
// one signals (a key held down, the clock reaching a time) is still seen within 100 ms, as every
// wait of the original polled its flags at least that often. Built on the platform's events, so a
// headless run's virtual time drives it unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/event.h"

namespace qeli::script {

struct ScriptContext;

// Signalled from any thread when something a wait may be waiting for has changed.
class WakeSignal {
public:
    void wake() { m_event.set(); }
    // The game thread: returns when woken or after `ms`.
    void sleep(uint32_t ms) { m_event.wait(ms); }

private:
    platform::Event m_event{false, false};
};

enum class WaitEnd { Done, Elapsed, Interrupted, Skipped };

struct WaitRule {
    // What the wait is for; without it only the time ends the wait.
    std::function<bool()> done;
    // The wait ends `timeoutMs` after the clock read `startMs` (unsigned: the clock may wrap).
    std::optional<uint32_t> timeoutMs;
    uint32_t startMs = 0;
    // Quit, restart, load and script exit end the wait, and so does skipping.
    bool endOnInterruption = true;
    bool endOnSkipping = true;

    // A wait of `ms` from the clock value `startMs`.
    static WaitRule forTime(uint32_t startMs, uint32_t ms) {
        WaitRule rule;
        rule.startMs = startMs;
        rule.timeoutMs = ms;
        return rule;
    }
    // A wait for `done`, with no time-out.
    static WaitRule until(std::function<bool()> done) {
        WaitRule rule;
        rule.done = std::move(done);
        return rule;
    }
};

WaitEnd waitFor(ScriptContext& context, const WaitRule& rule);

}  // namespace qeli::script
