// `Wait` and the sixteen timers: `TimerStart`, `TimerWait`, `TimerGet`.
#include "platform/clock.h"
#include "script/command_table.h"
#include "script/script_commands.h"
#include "script/script_context.h"
#include "script/wait.h"

namespace qeli::script {

namespace {

// The started timer a parameter names, or null.
uint32_t* startedTimer(ScriptContext& context, const Param& param) {
    // Indices outside 0 .. kTimerCount - 1 name no timer, so TimerWait does nothing and TimerGet
    // gives 0.
    if (param.value < 0 || param.value >= kTimerCount) return nullptr;
    uint32_t& timer = context.timers[static_cast<size_t>(param.value)];
    // A stored clock value of 0 marks a timer that TimerStart has not set.
    return timer != 0 ? &timer : nullptr;
}

std::optional<CommandResult> Wait(ScriptContext& context, int32_t, const Param* params) {
    // A zero or negative duration returns at once, without resynchronising input.
    if (params[0].value <= 0) return std::nullopt;
    // The wait counts from now; how it ended (elapsed, interrupted, skipped) is not looked at.
    waitFor(context, WaitRule::forTime(platform::nowMs(), static_cast<uint32_t>(params[0].value)));
    // Input during the wait neither ends skipping nor counts as a click afterwards.
    if (context.top()->skipLevel != 2) context.resynchroniseInput();
    return std::nullopt;
}

std::optional<CommandResult> TimerStart(ScriptContext& context, int32_t, const Param* params) {
    if (params[0].value >= 0 && params[0].value < kTimerCount)
        context.timers[static_cast<size_t>(params[0].value)] = platform::nowMs();
    return std::nullopt;
}

std::optional<CommandResult> TimerWait(ScriptContext& context, int32_t, const Param* params) {
    if (uint32_t* timer = startedTimer(context, params[0]))
        waitFor(context, WaitRule::forTime(*timer, static_cast<uint32_t>(params[1].value)));
    return std::nullopt;
}

std::optional<CommandResult> TimerGet(ScriptContext& context, int32_t, const Param* params) {
    uint32_t* timer = startedTimer(context, params[0]);
    // The unsigned difference stays correct when the clock wraps between TimerStart and now.
    return CommandResult::integer(timer ? static_cast<int32_t>(platform::nowMs() - *timer) : 0);
}

// Each row names the command, its handler and the parameter counts it accepts ("1+" one or more,
// "2" exactly two).
constexpr CommandBinding kRows[] = {
    {"Wait", Wait, "1+"},
    {"TimerStart", TimerStart, "1+"},
    {"TimerWait", TimerWait, "2"},
    {"TimerGet", TimerGet, {"1", integerResult(0)}},
};

}  // namespace

// The span points at the static array, so it stays valid for the whole run.
std::span<const CommandBinding> timedWaitCommandRows() { return kRows; }

}  // namespace qeli::script
