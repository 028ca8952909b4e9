// The draw-stop state: `DrawStop` shows the picture as it is and keeps it while layers change;
// `DrawStart` shows the result. The game waits for the player to see it, which is when a
// screenshot is taken.
#include "graphics/command_support.h"
#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "graphics/transition.h"

namespace qeli::graphics {

namespace {

std::optional<CommandResult> DrawStop(ScriptContext& c, int32_t, const Param*) {
    rendererOf(c).stopDrawing();
    return std::nullopt;
}

// After loading a game saved in the draw-stop state, the picture comes up with the forced transition.
std::optional<CommandResult> DrawStart(ScriptContext& c, int32_t, const Param*) {
    if (rendererOf(c).takeForcedTransition()) {
        runTransition(c, 1, -1, std::nullopt);
    } else {
        rendererOf(c).startDrawing();
    }
    rendererOf(c).pictureShown();
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"DrawStop", DrawStop, "*"},
    {"DrawStart", DrawStart, "*"},
};

}  // namespace

std::span<const script::CommandBinding> drawStateCommandRows() { return kRows; }

}  // namespace qeli::graphics
