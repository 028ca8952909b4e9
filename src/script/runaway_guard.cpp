/*
 * Ends a headless run whose scripts keep executing commands while the clock stands still. It
 * counts consecutive checks that see the same elapsedMs and stops the run with TimeLimit once
 * runawayChecks of them pass.
 */
#include "script/runaway_guard.h"

#include <cstdio>

#include "platform/clock.h"
#include "script/script_context.h"

namespace qeli::script {

void checkForRunawayScript(ScriptContext& context) {
    context.commandsSinceRunawayCheck = 0;
    const int limit = context.run.runawayChecks;
    if (limit <= 0) return;
    uint64_t now = platform::elapsedMs();
    if (now != context.timeAtRunawayCheck) {
        context.timeAtRunawayCheck = now;
        context.idleRunawayChecks = 0;
        return;
    }
    // With runawayChecks 3, the third check in a row at an unchanged millisecond ends the run.
    if (++context.idleRunawayChecks < limit) return;
    std::fprintf(stderr, "qeli: the script ran %u commands without waiting for anything; the headless run ends\n",
                 kCommandsPerRunawayCheck * static_cast<uint32_t>(limit));
    context.run.stop(EndReason::TimeLimit);
}

}  // namespace qeli::script
