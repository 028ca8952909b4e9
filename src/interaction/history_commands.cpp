// The history's commands: recording and clearing pages, opening the view, and the view's settings
// (history window, voice icon, replay sound number, exit to next).
#include <algorithm>
#include <vector>

#include "graphics/command_support.h"
#include "interaction/history.h"
#include "interaction/history_view.h"
#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"
#include "text/layer_text.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

constexpr int32_t kMaxRecordedLayers = 16;

std::optional<CommandResult> HistoryRecord(ScriptContext& c, int32_t n, const Param* p) {
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < std::min(n, kMaxRecordedLayers); ++i) layers.push_back(p[i].value);
    interactionOf(c).history.record(c, layers, false);
    return std::nullopt;
}

std::optional<CommandResult> HistoryMode(ScriptContext& c, int32_t, const Param*) {
    runHistoryView(c, interactionOf(c));
    return std::nullopt;
}

std::optional<CommandResult> HistoryReset(ScriptContext& c, int32_t, const Param*) {
    interactionOf(c).history.reset(c);
    return std::nullopt;
}

// With five parameters the window's rectangle is where the pages are laid out.
std::optional<CommandResult> HistoryWindowSet(ScriptContext& c, int32_t n, const Param* p) {
    HistorySettings& settings = interactionOf(c).history.settings;
    settings.windowLayer = n == 0 ? -1 : p[0].value;
    if (n < 5) return std::nullopt;
    if (graphics::Layer* layer = graphics::findLayer(c, p[0].value)) {
        graphics::LayerLock lock(graphics::layerLock(c));
        text::textOf(*layer).rect = {p[1].value, p[2].value, p[3].value, p[4].value};
    }
    return std::nullopt;
}

std::optional<CommandResult> HistorySoundIconSet(ScriptContext& c, int32_t, const Param* p) {
    HistorySettings& settings = interactionOf(c).history.settings;
    settings.iconLayer = p[0].value;
    settings.iconNormalCell = p[1].value;
    settings.iconFocusedCell = p[2].value;
    return std::nullopt;
}

std::optional<CommandResult> HistorySoundNumberSet(ScriptContext& c, int32_t n, const Param* p) {
    interactionOf(c).history.settings.replaySound = n >= 1 ? p[0].value : -1;
    return std::nullopt;
}

std::optional<CommandResult> HistoryExitToNext(ScriptContext& c, int32_t n, const Param* p) {
    bool& exitToNext = interactionOf(c).history.settings.exitToNext;
    if (n >= 1) exitToNext = p[0].value != 0;
    return CommandResult::integer(exitToNext ? 1 : 0);
}

constexpr script::CommandBinding kRows[] = {
    {"HistoryMode", HistoryMode, "*"},
    {"HistoryRecord", HistoryRecord, "*"},
    {"HistoryReset", HistoryReset, "*"},
    {"HistoryWindowSet", HistoryWindowSet, "*"},
    {"HistorySoundIconSet", HistorySoundIconSet, "3+"},
    {"HistorySoundNumberSet", HistorySoundNumberSet, "*"},
    {"HistoryExitToNext", HistoryExitToNext, "*"},
};

}  // namespace

std::span<const script::CommandBinding> historyCommandRows() { return kRows; }

}  // namespace qeli::interaction
