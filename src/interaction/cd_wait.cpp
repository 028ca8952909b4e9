// The original builds a selector of one rectangle over the whole screen for this wait; a left click
// anywhere is what chooses that area, so the wait counts left clicks as the key wait does.
// TODO: wait on the hit-area selector once it exists, so the selector's keys choose the area too.
#include "interaction/cd_wait.h"

#include "interaction/interaction.h"
#include "platform/clock.h"
#include "script/wait.h"
#include "sound/music_commands.h"

namespace qeli::interaction {

namespace {

std::optional<script::CommandResult> CDWait(script::ScriptContext& c, int32_t, const script::Param* p) {
    std::optional<uint32_t> start = sound::cdOf(c).startMs();
    if (!start || p[0].value <= 0 || platform::nowMs() - *start >= uint32_t(p[0].value)) return std::nullopt;
    Interaction& in = interactionOf(c);
    uint32_t clicks = in.input.leftPresses;
    script::WaitRule rule = script::WaitRule::forTime(*start, uint32_t(p[0].value));
    rule.done = [&in, clicks] { return in.input.leftPresses != clicks; };
    script::waitFor(c, rule);
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"CDWait", CDWait, "1"},
};

}  // namespace

std::span<const script::CommandBinding> cdWaitCommandRows() { return kRows; }

}  // namespace qeli::interaction
