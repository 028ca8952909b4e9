// Where the mouse is on the game screen, and moving it there from the script.
#include "interaction/interaction_commands.h"
#include "script/script_context.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

script::GamePoint cursorOf(ScriptContext& c) {
    return c.services.window ? c.services.window->cursorPosition() : script::GamePoint{};
}

std::optional<CommandResult> MouseXPointGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(cursorOf(c).x);
}

std::optional<CommandResult> MouseYPointGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(cursorOf(c).y);
}

// A point of the window's client area, as the original moved the cursor there.
std::optional<CommandResult> MousePointSet(ScriptContext& c, int32_t, const Param* p) {
    if (c.services.window) c.services.window->moveCursor(p[0].value, p[1].value);
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"MouseXPointGet", MouseXPointGet, "*"},
    {"MouseYPointGet", MouseYPointGet, "*"},
    {"MousePointSet", MousePointSet, "2+"},
};

}  // namespace

std::span<const script::CommandBinding> mouseCommandRows() { return kRows; }

}  // namespace qeli::interaction
