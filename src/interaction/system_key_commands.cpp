// The eight system key tables as scripts replace them: the first 16 codes given, zeros left out; a
// command without parameters leaves its table as it is.
#include <vector>

#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// All eight commands share this. It copies the first n parameter values, in order, into a vector
// and hands them to the table's assign in one call. p must hold at least n entries.
std::optional<CommandResult> replaceTable(KeyTable& table, int32_t n, const Param* p) {
    // Both paths return nullopt, so the script never gets a value back from these commands. A
    // negative n passes this test, runs no loop iterations and assigns an empty list.
    if (n == 0) return std::nullopt;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < n; ++i) codes.push_back(p[i].value);
    table.assign(codes);
    return std::nullopt;
}

// The eight handlers differ only in which table of the interaction's key set they pass on.
std::optional<CommandResult> SystemKeySetKeyInSkip(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.keyInSkip, n, p);
}

std::optional<CommandResult> SystemKeySetSkip(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.skip, n, p);
}

std::optional<CommandResult> SystemKeySetDecide(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.decide, n, p);
}

std::optional<CommandResult> SystemKeySetWindowErase(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.windowErase, n, p);
}

std::optional<CommandResult> SystemKeySetAutoMode(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.autoMode, n, p);
}

std::optional<CommandResult> SystemKeySetHistoryMode(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.historyMode, n, p);
}

std::optional<CommandResult> SystemKeySetSelectPrev(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.selectPrev, n, p);
}

std::optional<CommandResult> SystemKeySetSelectNext(ScriptContext& c, int32_t n, const Param* p) {
    return replaceTable(interactionOf(c).keys.selectNext, n, p);
}

// Each row pairs the command name that scripts use with its handler. All eight rows share the same
// third field.
constexpr script::CommandBinding kRows[] = {
    {"SystemKeySetKeyInSkip", SystemKeySetKeyInSkip, "*"},
    {"SystemKeySetSkip", SystemKeySetSkip, "*"},
    {"SystemKeySetDecide", SystemKeySetDecide, "*"},
    {"SystemKeySetWindowErase", SystemKeySetWindowErase, "*"},
    {"SystemKeySetAutoMode", SystemKeySetAutoMode, "*"},
    {"SystemKeySetHistoryMode", SystemKeySetHistoryMode, "*"},
    {"SystemKeySetSelectPrev", SystemKeySetSelectPrev, "*"},
    {"SystemKeySetSelectNext", SystemKeySetSelectNext, "*"},
};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const script::CommandBinding> systemKeyCommandRows() { return kRows; }

}  // namespace qeli::interaction
