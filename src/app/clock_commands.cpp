// The scripts' clock: the local date and time, and the play time System.dat keeps.
#include "app/system_commands.h"

#include "platform/local_time.h"
#include "saved/preferences.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

using script::CommandResult;

// One field of the local time now; 0 when the system cannot tell the local time.
template <int32_t platform::LocalTime::*Field>
std::optional<CommandResult> localTimeField(script::ScriptContext&, int32_t, const script::Param*) {
    auto now = platform::localTimeNow();
    return CommandResult::integer(now ? (*now).*Field : 0);
}

std::optional<CommandResult> PlayTime(script::ScriptContext& context, int32_t, const script::Param*) {
    return CommandResult::integer(context.preferences.playTimeNow());
}

std::optional<CommandResult> PlayTimeReset(script::ScriptContext& context, int32_t, const script::Param*) {
    context.preferences.resetPlayTime();
    return std::nullopt;
}

using platform::LocalTime;
constexpr script::CommandBinding kRows[] = {
    {"Year", localTimeField<&LocalTime::year>, "*"},
    {"Month", localTimeField<&LocalTime::month>, "*"},
    {"Day", localTimeField<&LocalTime::day>, "*"},
    {"Hour", localTimeField<&LocalTime::hour>, "*"},
    {"Minute", localTimeField<&LocalTime::minute>, "*"},
    {"Second", localTimeField<&LocalTime::second>, "*"},
    {"Millisecond", localTimeField<&LocalTime::millisecond>, "*"},
    {"Week", localTimeField<&LocalTime::weekday>, "*"},
    {"PlayTime", PlayTime, "*"},
    {"PlayTimeReset", PlayTimeReset, "*"},
};

}  // namespace

std::span<const script::CommandBinding> clockCommandRows() { return kRows; }

}  // namespace qeli::app
