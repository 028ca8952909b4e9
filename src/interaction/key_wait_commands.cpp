// KeyWait and its variants, the key wait's function mask and the layers shown or hidden while it runs.
#include <algorithm>

#include "interaction/interaction.h"
#include "interaction/interaction_commands.h"
#include "interaction/key_wait.h"
#include "platform/clock.h"

namespace qeli::interaction {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// Show and hide lists keep at most this many layer numbers; parameters beyond the sixteenth are
// dropped.
constexpr size_t kListCapacity = 16;
// KeyWaitTTELoop wraps the reaction time to 0 to 9999 ms; for example, a wait of 12345 ms stores
// 2345.
constexpr uint32_t kTteLoopModulus = 10000;

// A plain wait; returning no result lets the script go on with its next command.
std::optional<CommandResult> KeyWait(ScriptContext& c, int32_t, const Param*) {
    keyWait(c, interactionOf(c));
    return std::nullopt;
}

// Text already read passes without a wait, and without the wait's icons.
std::optional<CommandResult> KeyWaitNA(ScriptContext& c, int32_t, const Param*) {
    if (!c.alreadyRead) keyWait(c, interactionOf(c));
    return std::nullopt;
}

// The player's reaction time becomes the value `TTE` reads.
std::optional<CommandResult> KeyWaitTTE(ScriptContext& c, int32_t, const Param*) {
    // The unsigned difference of two millisecond readings still gives the elapsed time if the
    // clock wraps between them.
    const uint32_t started = platform::nowMs();
    keyWait(c, interactionOf(c));
    c.tteValue = platform::nowMs() - started;
    return std::nullopt;
}

std::optional<CommandResult> KeyWaitTTELoop(ScriptContext& c, int32_t, const Param*) {
    const uint32_t started = platform::nowMs();
    keyWait(c, interactionOf(c));
    c.tteValue = (platform::nowMs() - started) % kTteLoopModulus;
    return std::nullopt;
}

// Replaces the whole mask (bits in key_wait_function). A key-wait session copies the mask when it
// is built, so a change takes effect at the next wait.
std::optional<CommandResult> KeyWaitFunctionSet(ScriptContext& c, int32_t, const Param* p) {
    interactionOf(c).keyWait.functionMask = p[0].value;
    return std::nullopt;
}

// Given a parameter, it sets the mask first and returns the new value; without one, it only reads
// the mask.
std::optional<CommandResult> KeyWaitFunctionGet(ScriptContext& c, int32_t n, const Param* p) {
    int32_t& mask = interactionOf(c).keyWait.functionMask;
    if (n >= 1) mask = p[0].value;
    return CommandResult::integer(mask);
}

// 0 or 1; other values leave the icon as it is.
std::optional<CommandResult> KeyWaitIcon(ScriptContext& c, int32_t, const Param* p) {
    if (p[0].value == 0 || p[0].value == 1) interactionOf(c).keyWait.iconOn = p[0].value == 1;
    return std::nullopt;
}

// The first cell of the system graphic that the icon animates from.
std::optional<CommandResult> KeyWaitIconNumber(ScriptContext& c, int32_t, const Param* p) {
    interactionOf(c).keyWait.iconCell = p[0].value;
    return std::nullopt;
}

// Keyed by text layer number, which is how show looks the entry up. A later call for the same
// layer replaces the earlier mode and offset.
std::optional<CommandResult> KeyWaitIconPositionSet(ScriptContext& c, int32_t, const Param* p) {
    interactionOf(c).keyWait.iconPositions[p[0].value] = {p[1].value, p[2].value, p[3].value};
    return std::nullopt;
}

// A count of zero or less gives an empty list, which clears the show or hide list.
std::vector<int32_t> layerList(int32_t n, const Param* p) {
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < std::min<int32_t>(n, kListCapacity); ++i) layers.push_back(p[i].value);
    return layers;
}

// Replaces the list rather than adding to it. The layers change only while a later key wait runs.
std::optional<CommandResult> KeyWaitGraphicShow(ScriptContext& c, int32_t n, const Param* p) {
    interactionOf(c).keyWait.showList = layerList(n, p);
    return std::nullopt;
}

std::optional<CommandResult> KeyWaitGraphicHide(ScriptContext& c, int32_t n, const Param* p) {
    interactionOf(c).keyWait.hideList = layerList(n, p);
    return std::nullopt;
}

// The third field agrees with what each handler reads; for example, KeyWaitIconPositionSet reads
// four parameters.
constexpr script::CommandBinding kRows[] = {
    {"KeyWait", KeyWait, "*"},
    {"KeyWaitNA", KeyWaitNA, "*"},
    {"KeyWaitTTE", KeyWaitTTE, "*"},
    {"KeyWaitTTELoop", KeyWaitTTELoop, "*"},
    {"KeyWaitFunctionSet", KeyWaitFunctionSet, "1+"},
    {"KeyWaitFunctionGet", KeyWaitFunctionGet, "*"},
    {"KeyWaitGraphicShow", KeyWaitGraphicShow, "*"},
    {"KeyWaitIcon", KeyWaitIcon, "1+"},
    {"KeyWaitIconNumber", KeyWaitIconNumber, "1"},
    {"KeyWaitIconPositionSet", KeyWaitIconPositionSet, "4"},
    {"KeyWaitGraphicHide", KeyWaitGraphicHide, "*"},
};

}  // namespace

// A span over a static array, so it stays valid for the whole program.
std::span<const script::CommandBinding> keyWaitCommandRows() { return kRows; }

}  // namespace qeli::interaction
