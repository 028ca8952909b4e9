// The colours and speeds of text output: a window's text, shadow and border colours, the
// already-read and history colours, `RGB`, the text and auto speeds and the auto-mode character
// wait, and the already-no-wait switch.
#include "graphics/command_support.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_services.h"

namespace qeli::text {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

enum class Colour { Text, Shadow, Border };

// (colour) for the current window or (layer, colour); a value that is no colour sets the default.
void setWindowColour(ScriptContext& c, int32_t n, const Param* p, Colour which) {
    graphics::LayerSet* set = graphics::layersOf(c);
    // With two or more arguments the first names the layer and the second is the colour; with one,
    // the current window's layer takes it. No layer set, or no layer found, leaves everything
    // unchanged.
    graphics::Layer* layer = !set ? nullptr : n >= 2 ? set->find(p[0].value) : windowsOf(c).currentLayer(*set);
    if (!layer) return;
    const int32_t value = p[n >= 2 ? 1 : 0].value;
    // The unsigned compare sends negative values to the default as well: -1 becomes 0xFFFFFFFF,
    // which is above 0xFFFFFF, so the window gets kDefaultColour.
    const int32_t colour = uint32_t(value) > 0xFFFFFF ? kDefaultColour : value;
    TextColours& colours = textOf(*layer).colours;
    (which == Colour::Text ? colours.text : which == Colour::Shadow ? colours.shadow : colours.border) = colour;
}

// TextColor, TextShadowColor and TextBorderColor differ only in which of the three colours
// setWindowColour writes.
std::optional<CommandResult> TextColor(ScriptContext& c, int32_t n, const Param* p) {
    setWindowColour(c, n, p, Colour::Text);
    return std::nullopt;
}

std::optional<CommandResult> TextShadowColor(ScriptContext& c, int32_t n, const Param* p) {
    setWindowColour(c, n, p, Colour::Shadow);
    return std::nullopt;
}

std::optional<CommandResult> TextBorderColor(ScriptContext& c, int32_t n, const Param* p) {
    setWindowColour(c, n, p, Colour::Border);
    return std::nullopt;
}

// (value): the current window's colour is the value itself; (layer, index): the layer's colour
// is GlobalFlag[index], read whenever a glyph is rendered.
std::optional<CommandResult> TextColorFromGlobalFlag(ScriptContext& c, int32_t n, const Param* p) {
    graphics::LayerSet* set = graphics::layersOf(c);
    graphics::Layer* layer = !set ? nullptr : n >= 2 ? set->find(p[0].value) : windowsOf(c).currentLayer(*set);
    // The two-argument form stores 0xFF000000 plus the index, so index 5 is kept as 0xFF000005;
    // the one-argument form stores the value as given, with no check against 0xFFFFFF.
    if (layer) textOf(*layer).colours.text = n >= 2 ? int32_t(0xFF000000u + uint32_t(p[1].value)) : p[0].value;
    return std::nullopt;
}

std::optional<CommandResult> TextAlreadyColor(ScriptContext& c, int32_t n, const Param* p) {
    // With no argument the already-read colour goes back to kDefaultColour.
    windowsOf(c).alreadyReadColour = n >= 1 ? p[0].value : kDefaultColour;
    return std::nullopt;
}

std::optional<CommandResult> HistoryTextColor(ScriptContext& c, int32_t n, const Param* p) {
    TextWindows& windows = windowsOf(c);
    // The first history colour is set on every call; the second, and the switch that turns history
    // colouring on, only with two arguments, so one argument leaves the switch as it was.
    windows.historyColours[0] = p[0].value;
    if (n >= 2) {
        windows.historyColours[1] = p[1].value;
        windows.historyColouring = true;
    }
    return std::nullopt;
}

// (red, green, blue), or one 0xRRGGBB whose bytes are read in the order they lie in memory.
std::optional<CommandResult> RGB(ScriptContext&, int32_t n, const Param* p) {
    auto colour = [](int32_t red, int32_t green, int32_t blue) {
        // Red lands in the low byte: (0x12, 0x34, 0x56) gives 0x563412, and each part is cut to
        // its low byte, so 0x112 counts as 0x12.
        return int32_t(uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16);
    };
    if (n == 3) return CommandResult::integer(colour(p[0].value, p[1].value, p[2].value));
    // A single 0x123456 splits into red 0x12, green 0x34 and blue 0x56, giving 0x563412 as well.
    if (n == 1) return CommandResult::integer(colour(p[0].value >> 16, p[0].value >> 8, p[0].value));
    // Any other count, two included, gives 0.
    return CommandResult::integer(0);
}

std::optional<CommandResult> TextSpeedSet(ScriptContext& c, int32_t, const Param* p) {
    windowsOf(c).setTextSpeed(p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> TextSpeedGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(windowsOf(c).textSpeed());
}

std::optional<CommandResult> AutoSpeedSet(ScriptContext& c, int32_t, const Param* p) {
    windowsOf(c).autoSpeed = p[0].value;
    return std::nullopt;
}

std::optional<CommandResult> AutoSpeedGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(windowsOf(c).autoSpeed);
}

std::optional<CommandResult> AutoModeCharactorWaitSet(ScriptContext& c, int32_t, const Param* p) {
    windowsOf(c).autoCharacterWait = p[0].value;
    return std::nullopt;
}

std::optional<CommandResult> AutoModeCharactorWaitGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(windowsOf(c).autoCharacterWait);
}

std::optional<CommandResult> AlreadyNoWaitModeSet(ScriptContext& c, int32_t n, const Param* p) {
    // With no argument the command only reports; either way it returns the switch now in force, as
    // 0 or 1.
    if (n >= 1) windowsOf(c).alreadyNoWait = p[0].value != 0;
    return CommandResult::integer(windowsOf(c).alreadyNoWait);
}

std::optional<CommandResult> AlreadyNoWaitModeGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(windowsOf(c).alreadyNoWait);
}

// Handlers bound with "1" or "1+" read p[0] without testing n, while the "*" handlers that read
// arguments test n first.
constexpr script::CommandBinding kRows[] = {
    {"TextColor", TextColor, "1+"},
    {"TextShadowColor", TextShadowColor, "1+"},
    {"TextBorderColor", TextBorderColor, "1+"},
    {"TextColorFromGlobalFlag", TextColorFromGlobalFlag, "1+"},
    {"TextAlreadyColor", TextAlreadyColor, "*"},
    {"HistoryTextColor", HistoryTextColor, "1+"},
    {"RGB", RGB, "*"},
    {"TextSpeedSet", TextSpeedSet, "1"},
    {"TextSpeedGet", TextSpeedGet, "*"},
    {"AutoSpeedSet", AutoSpeedSet, "1"},
    {"AutoSpeedGet", AutoSpeedGet, "*"},
    {"AutoModeCharactorWaitSet", AutoModeCharactorWaitSet, "1"},
    {"AutoModeCharactorWaitGet", AutoModeCharactorWaitGet, "*"},
    {"AlreadyNoWaitModeSet", AlreadyNoWaitModeSet, "*"},
    {"AlreadyNoWaitModeGet", AlreadyNoWaitModeGet, "*"},
};

}  // namespace

// Returns a view of the static table, valid for the program's whole run.
std::span<const script::CommandBinding> colourCommandRows() { return kRows; }

}  // namespace qeli::text
