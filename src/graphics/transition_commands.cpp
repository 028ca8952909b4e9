// The transition commands and the settings that shape transitions: the effect level, the switch that
// turns transitions off, and how fast layers animate while the script is fast-forwarded.
#include <algorithm>

#include "files/engine_settings.h"
#include "graphics/command_support.h"
#include "graphics/graphic_commands.h"
#include "graphics/layer.h"
#include "graphics/transition.h"
#include "saved/preferences.h"

namespace qeli::graphics {

namespace {

std::optional<Rect> clipOf(int32_t count, const Param* rect) {
    if (count < 4) return std::nullopt;
    return Rect{rect[0].value, rect[1].value, rect[2].value, rect[3].value};
}

std::optional<CommandResult> Transition(ScriptContext& c, int32_t n, const Param* p) {
    runTransition(c, p[0].value, n >= 2 ? p[1].value : -1, clipOf(n - 2, p + 2));
    return std::nullopt;
}

std::optional<CommandResult> UserTransition(ScriptContext& c, int32_t n, const Param* p) {
    const int32_t mode = p[0].value;
    if (mode != 1 && mode != 2) return std::nullopt;
    LayerSet* layers = layersOf(c);
    // A rule image that cannot be read leaves the old picture until the end.
    Surface rule = layers && !c.skipping() ? loadGraphicFiles(layers->graphicLoader(), p[1].str(), "") : Surface();
    const int32_t time = n >= 3 && p[2].value >= 0 ? p[2].value : 1000;
    runRuleTransition(c, mode, rule, time, clipOf(n - 3, p + 3));
    return std::nullopt;
}

// Script values -1, 0, 1 and above are the levels 0, 1 and 2; anything lower turns effects off.
std::optional<CommandResult> TransitionMode(ScriptContext& c, int32_t n, const Param* p) {
    // The weather's particle frame interval follows the level (graphics/weather.h).
    if (n == 1) c.preferences.effectLevel = std::clamp(p[0].value, -2, 1) + 1;
    return std::nullopt;
}

std::optional<CommandResult> TransitionModeGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(c.preferences.effectLevel - 1);
}

std::optional<CommandResult> TransitionSkip(ScriptContext& c, int32_t, const Param* p) {
    c.preferences.transitionSkip = p[0].value != 0;
    return std::nullopt;
}

std::optional<CommandResult> TransitionSkipGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(c.preferences.transitionSkip ? 1 : 0);
}

std::optional<CommandResult> SkipScrollSpeed(ScriptContext& c, int32_t n, const Param* p) {
    if (n == 1 && p[0].value > 0) c.settings.skipScrollSpeed = p[0].value;
    return CommandResult::integer(c.settings.skipScrollSpeed);
}

constexpr script::CommandBinding kRows[] = {
    {"Transition", Transition, "1,2,6"},
    {"UserTransition", UserTransition, "2,3,7"},
    {"TransitionMode", TransitionMode, "*"},
    {"TransitionModeSet", TransitionMode, "*"},
    {"TransitionModeGet", TransitionModeGet, "*"},
    {"TransitionSkip", TransitionSkip, "1"},
    {"TransitionSkipSet", TransitionSkip, "1"},
    {"TransitionSkipGet", TransitionSkipGet, "*"},
    {"SkipScrollSpeed", SkipScrollSpeed, "0,1"},
};

}  // namespace

std::span<const script::CommandBinding> transitionCommandRows() { return kRows; }

}  // namespace qeli::graphics
