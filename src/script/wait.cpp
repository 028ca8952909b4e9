#include "script/wait.h"

#include <algorithm>

#include "platform/clock.h"
#include "script/script_context.h"

namespace qeli::script {

namespace {
constexpr uint32_t kRecheckMs = 100;
}

WaitEnd waitFor(ScriptContext& context, const WaitRule& rule) {
    for (;;) {
        // The game stands still here, so a save the menu asked for is written at once.
        if (context.services.saves) context.services.saves->takeMenuSave(context);
        if (rule.done && rule.done()) return WaitEnd::Done;
        uint32_t slice = kRecheckMs;
        if (rule.timeoutMs) {
            uint32_t elapsed = platform::nowMs() - rule.startMs;
            if (elapsed >= *rule.timeoutMs) return WaitEnd::Elapsed;
            slice = std::min(slice, *rule.timeoutMs - elapsed);
        }
        if (rule.endOnInterruption && context.run.interrupted()) return WaitEnd::Interrupted;
        if (rule.endOnSkipping && context.skipping()) return WaitEnd::Skipped;
        context.wake.sleep(slice);
    }
}

}  // namespace qeli::script
