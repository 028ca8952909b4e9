// The wait is a selector of one rectangle over the whole screen, as every wait for the player is: a
// click anywhere selects it, and so does a Decide key once the mouse has put the focus on it.
#include "interaction/cd_wait.h"

#include "files/engine_settings.h"
#include "interaction/selector.h"
#include "platform/clock.h"
#include "sound/music_commands.h"

namespace qeli::interaction {

namespace {

std::optional<script::CommandResult> CDWait(script::ScriptContext& c, int32_t, const script::Param* p) {
    std::optional<uint32_t> start = sound::cdOf(c).startMs();
    if (!start || p[0].value <= 0) return std::nullopt;
    const uint32_t played = platform::nowMs() - *start;
    if (played >= uint32_t(p[0].value)) return std::nullopt;
    Selector selector(c);
    selector.setRectangle(selector.addArea(0), {0, 0, c.settings.baseWidth, c.settings.baseHeight});
    selector.wait(uint32_t(p[0].value) - played);
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"CDWait", CDWait, "1"},
};

}  // namespace

std::span<const script::CommandBinding> cdWaitCommandRows() { return kRows; }

}  // namespace qeli::interaction
