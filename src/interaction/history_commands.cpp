// The history's commands: recording and clearing pages.
#include <algorithm>
#include <vector>

#include "interaction/history.h"
#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// HistoryRecord uses at most this many layer numbers; any further parameters are ignored.
constexpr int32_t kMaxRecordedLayers = 16;

std::optional<CommandResult> HistoryRecord(ScriptContext& c, int32_t n, const Param* p) {
    std::vector<int32_t> layers;
    // With n of 20, only p[0] to p[15] are read; with n of zero or less, none are read.
    for (int32_t i = 0; i < std::min(n, kMaxRecordedLayers); ++i) layers.push_back(p[i].value);
    // This page takes the pending voice names and is handed to onRecorded, since transcribe
    // defaults to true.
    interactionOf(c).history.record(c, layers, false);
    return std::nullopt;
}

std::optional<CommandResult> HistoryReset(ScriptContext& c, int32_t, const Param*) {
    // Empties the ring along with the sound manager's pending voice names and its key-wait flag.
    interactionOf(c).history.reset(c);
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"HistoryRecord", HistoryRecord, "*"},
    {"HistoryReset", HistoryReset, "*"},
};

}  // namespace

std::span<const script::CommandBinding> historyCommandRows() { return kRows; }

}  // namespace qeli::interaction
