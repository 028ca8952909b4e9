// The reading modes as scripts set and read them: skip, already-skip and auto mode, skip-no-draw,
// the switches that let a click end a mode, mode exclusive, the script's skip level, and what the
// game allows the player (save, load, the sub-menu).
#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"
#include "interaction/mode_icons.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

PlayModes& modesOf(ScriptContext& c) { return interactionOf(c).modes; }

// Modes are stored as atomic bytes, and any nonzero value reads back as 1.
CommandResult flag(const std::atomic<uint8_t>& mode) { return CommandResult::integer(mode ? 1 : 0); }

// 0 ends skipping for the script (auto mode stays); 1 and 2 allow it, 2 also passing whole scripts.
std::optional<CommandResult> ScriptSkipMode(ScriptContext& c, int32_t, const Param* p) {
    // c.top() is the running script's record. With no record, or with a level outside 0..2, the
    // command does nothing.
    script::ScriptRecord* record = c.top();
    const int32_t level = p[0].value;
    if (!record || level < 0 || level > 2) return std::nullopt;
    record->skipLevel = level;
    // Level 0 turns skip and already-skip off together and resynchronises input. autoMode and the
    // icons are not touched here.
    if (level == 0) {
        modesOf(c).skip = 0;
        modesOf(c).alreadySkip = 0;
        interactionOf(c).resynchroniseInput(c);
    }
    return std::nullopt;
}

std::optional<CommandResult> SkipModeSet(ScriptContext& c, int32_t, const Param*) {
    // The icon goes up and input is resynchronised with the window erase before the flag is set.
    // SkipModeReset does the same steps in the reverse order.
    showModeIcon(c, ModeIcon::Skip);
    interactionOf(c).resynchroniseWithWindowErase(c);
    modesOf(c).skip = 1;
    return std::nullopt;
}

std::optional<CommandResult> SkipModeReset(ScriptContext& c, int32_t, const Param*) {
    modesOf(c).skip = 0;
    interactionOf(c).resynchroniseWithWindowErase(c);
    hideModeIcon(c, ModeIcon::Skip);
    return std::nullopt;
}

std::optional<CommandResult> SkipModeCheck(ScriptContext& c, int32_t, const Param*) { return flag(modesOf(c).skip); }

std::optional<CommandResult> AutoModeSet(ScriptContext& c, int32_t, const Param*) {
    // The icon is shown only when auto mode changes from off to on, so a repeated set leaves the
    // sprites alone.
    if (!modesOf(c).autoMode) showModeIcon(c, ModeIcon::Auto);
    modesOf(c).autoMode = 1;
    return std::nullopt;
}

std::optional<CommandResult> AutoModeReset(ScriptContext& c, int32_t, const Param*) {
    if (modesOf(c).autoMode) hideModeIcon(c, ModeIcon::Auto);
    modesOf(c).autoMode = 0;
    return std::nullopt;
}

std::optional<CommandResult> AutoModeCheck(ScriptContext& c, int32_t, const Param*) {
    return flag(modesOf(c).autoMode);
}

std::optional<CommandResult> AlreadySkipModeSet(ScriptContext& c, int32_t, const Param*) {
    // Unlike the other setters, this one redraws through synchroniseModeIcons. That call also
    // brings the auto and skip icons in line with their flags.
    modesOf(c).alreadySkip = 1;
    synchroniseModeIcons(c);
    return std::nullopt;
}

std::optional<CommandResult> AlreadySkipModeReset(ScriptContext& c, int32_t, const Param*) {
    if (modesOf(c).alreadySkip) hideModeIcon(c, ModeIcon::AlreadySkip);
    modesOf(c).alreadySkip = 0;
    return std::nullopt;
}

std::optional<CommandResult> AlreadySkipModeCheck(ScriptContext& c, int32_t, const Param*) {
    return flag(modesOf(c).alreadySkip);
}

// ScriptSkipReset and AllSkipModeReset: every mode off.
std::optional<CommandResult> AllModesReset(ScriptContext& c, int32_t, const Param*) {
    // All three flags are cleared before the single resynchronise and icon sync, so both of those
    // see the final state.
    modesOf(c).skip = 0;
    modesOf(c).alreadySkip = 0;
    modesOf(c).autoMode = 0;
    interactionOf(c).resynchroniseWithWindowErase(c);
    synchroniseModeIcons(c);
    return std::nullopt;
}

std::optional<CommandResult> ModeExclusive(ScriptContext& c, int32_t n, const Param* p) {
    // Only a call with exactly one parameter sets the flag. The result is always 0, including a
    // call that only reads.
    if (n == 1) modesOf(c).exclusive = p[0].value != 0;
    return CommandResult::integer(0);
}

std::optional<CommandResult> SkipNoDrawSet(ScriptContext& c, int32_t, const Param*) {
    modesOf(c).skipNoDraw = 1;
    return std::nullopt;
}

std::optional<CommandResult> SkipNoDrawReset(ScriptContext& c, int32_t, const Param*) {
    modesOf(c).skipNoDraw = 0;
    return std::nullopt;
}

std::optional<CommandResult> SkipNoDrawCheck(ScriptContext& c, int32_t, const Param*) {
    return flag(modesOf(c).skipNoDraw);
}

// With exactly one parameter sets the switch; returns it.
CommandResult cancelSwitch(std::atomic<uint8_t>& value, int32_t n, const Param* p) {
    // Example: SkipModeCancelLKey(0) clears skipCancelByClick and returns 0. With no parameter it
    // only returns the current value.
    if (n == 1) value = p[0].value != 0;
    return flag(value);
}

std::optional<CommandResult> SkipModeCancelLKey(ScriptContext& c, int32_t n, const Param* p) {
    return cancelSwitch(modesOf(c).skipCancelByClick, n, p);
}

std::optional<CommandResult> AutoModeCancelLKey(ScriptContext& c, int32_t n, const Param* p) {
    return cancelSwitch(modesOf(c).autoCancelByClick, n, p);
}

std::optional<CommandResult> AlreadySkipModeCancelLKey(ScriptContext& c, int32_t n, const Param* p) {
    return cancelSwitch(modesOf(c).alreadySkipCancelByClick, n, p);
}

// 0 or 1; other values leave the switch as it is.
void setEnable(std::atomic<uint8_t>& value, int32_t wanted) {
    // Example: SaveEnableMode(2) or SaveEnableMode(-1) leaves saveEnable unchanged.
    if (wanted == 0 || wanted == 1) value = uint8_t(wanted);
}

std::optional<CommandResult> SaveEnableMode(ScriptContext& c, int32_t, const Param* p) {
    setEnable(modesOf(c).saveEnable, p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> LoadEnableMode(ScriptContext& c, int32_t, const Param* p) {
    setEnable(modesOf(c).loadEnable, p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> SubMenuEnableMode(ScriptContext& c, int32_t, const Param* p) {
    // The setting is stored on the running script's record, not in PlayModes, and any nonzero
    // value enables it. With no record the call is dropped.
    if (script::ScriptRecord* record = c.top()) record->subMenuEnable = p[0].value != 0;
    return std::nullopt;
}

// Each row gives a command name, its handler and its parameter pattern. ScriptSkipReset and
// AllSkipModeReset share one handler.
constexpr script::CommandBinding kRows[] = {
    {"ScriptSkipMode", ScriptSkipMode, "1"},
    {"SkipModeSet", SkipModeSet, "*"},
    {"SkipModeReset", SkipModeReset, "*"},
    {"SkipModeCheck", SkipModeCheck, "*"},
    {"AutoModeSet", AutoModeSet, "*"},
    {"AutoModeReset", AutoModeReset, "*"},
    {"AutoModeCheck", AutoModeCheck, "*"},
    {"AlreadySkipModeSet", AlreadySkipModeSet, "*"},
    {"AlreadySkipModeReset", AlreadySkipModeReset, "*"},
    {"AlreadySkipModeCheck", AlreadySkipModeCheck, "*"},
    {"ScriptSkipReset", AllModesReset, "*"},
    {"AllSkipModeReset", AllModesReset, "*"},
    {"ModeExclusive", ModeExclusive, "*"},
    {"SkipNoDrawSet", SkipNoDrawSet, "*"},
    {"SkipNoDrawReset", SkipNoDrawReset, "*"},
    {"SkipNoDrawCheck", SkipNoDrawCheck, "*"},
    {"SkipModeCancelLKey", SkipModeCancelLKey, "*"},
    {"AutoModeCancelLKey", AutoModeCancelLKey, "*"},
    {"AlreadySkipModeCancelLKey", AlreadySkipModeCancelLKey, "*"},
    {"SaveEnableMode", SaveEnableMode, "1"},
    {"LoadEnableMode", LoadEnableMode, "1"},
    {"SubMenuEnableMode", SubMenuEnableMode, "1"},
};

}  // namespace

std::span<const script::CommandBinding> readingModeCommandRows() { return kRows; }

}  // namespace qeli::interaction
