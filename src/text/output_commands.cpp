// The text-output commands: `StrOut` and its no-wait and centred forms, `NameOut`, and the new
// line and page feed of `LF` and `PF`.
#include <array>
#include <cstring>

#include "graphics/command_support.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_layout.h"
#include "text/text_output.h"
#include "text/text_services.h"

namespace qeli::text {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// The three StrOut forms differ only in their OutputKind; each passes the top frame's textProgress
// to outputStep.
std::optional<CommandResult> StrOut(ScriptContext& c, int32_t n, const Param* p) {
    outputStep(c, n, p, OutputKind::Timed, c.top()->textProgress);
    return std::nullopt;
}

std::optional<CommandResult> StrOutNW(ScriptContext& c, int32_t n, const Param* p) {
    outputStep(c, n, p, OutputKind::NoWait, c.top()->textProgress);
    return std::nullopt;
}

std::optional<CommandResult> StrOutNWC(ScriptContext& c, int32_t n, const Param* p) {
    outputStep(c, n, p, OutputKind::NoWaitCentred, c.top()->textProgress);
    return std::nullopt;
}

// The whole name at once, centred in the name window; the interpreter does not run it again, so
// it leaves no progress behind.
std::optional<CommandResult> NameOut(ScriptContext& c, int32_t, const Param* p) {
    // Builds the two parameters of a StrOut call: the name window's layer id first, then the text.
    Param pair[2];
    pair[0].value = windowsOf(c).nameWindow;
    pair[1] = p[0];
    // A missing text has length 0, so the loop below runs outputStep once.
    const size_t length = p[0].text ? std::strlen(p[0].text) : 0;
    std::array<int32_t, 1> progress{0};
    // Repeats until the progress reaches the text's byte length, so the whole name is written
    // within this one command.
    do outputStep(c, 2, pair, OutputKind::NoWaitCentred, progress);
    while (size_t(progress[0]) < length);
    return std::nullopt;
}

// The layer named by the first parameter, or the group's current layer; null when there is no
// layer set or no such layer.
graphics::Layer* layerOrCurrent(ScriptContext& c, int32_t n, const Param* p) {
    if (n >= 1) return graphics::findLayer(c, p[0].value);
    graphics::LayerSet* set = graphics::layersOf(c);
    return set ? windowsOf(c).currentLayer(*set) : nullptr;
}

std::optional<CommandResult> LF(ScriptContext& c, int32_t n, const Param* p) {
    if (graphics::Layer* layer = layerOrCurrent(c, n, p)) newLine(fontsOf(c), *layer);
    return std::nullopt;
}

// The given layers, or every layer of the set.
std::optional<CommandResult> PF(ScriptContext& c, int32_t n, const Param* p) {
    graphics::LayerSet* set = graphics::layersOf(c);
    if (!set) return std::nullopt;
    std::vector<graphics::Layer*> layers;
    if (n == 0) {
        // The lock is held only while the set's list is copied.
        graphics::LayerLock lock(set->lock());
        for (const auto& layer : set->layers()) layers.push_back(layer.get());
    }
    for (int32_t i = 0; i < n; ++i)
        if (graphics::Layer* layer = set->find(p[i].value)) layers.push_back(layer);
    // The windows are recorded into the history before clearPage empties them.
    if (c.services.history) c.services.history->recordTextWindows(c, false);
    clearPage(layers);
    // While skipping, no immediate redraw is made.
    if (!c.skipping()) graphics::rendererOf(c).drawNow();
    return std::nullopt;
}

// Writes one glyph of an image font onto the current layer, then redraws unless skipping.
void outputImageGlyph(ScriptContext& c, ImageFont font, int32_t cell) {
    if (graphics::Layer* layer = layerOrCurrent(c, 0, nullptr)) {
        TextWriter writer = writerFor(c);
        text::outputImageGlyph(writer, *layer, font, cell);
        graphics::drawNowUnlessSkipping(c);
    }
}

std::optional<CommandResult> GraphicFont(ScriptContext& c, int32_t, const Param* p) {
    outputImageGlyph(c, ImageFont::Graphic, p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> OriginalFont(ScriptContext& c, int32_t, const Param* p) {
    outputImageGlyph(c, ImageFont::Original, p[0].value);
    return std::nullopt;
}

// Each row binds a script name to its handler and argument spec; LF and PF check n themselves,
// while NameOut, GraphicFont and OriginalFont read p[0] directly.
constexpr script::CommandBinding kRows[] = {
    {"StrOut", StrOut, "1+"},
    {"StrOutNW", StrOutNW, "1+"},
    {"StrOutNWC", StrOutNWC, "1+"},
    {"NameOut", NameOut, "1"},
    {"LF", LF, "*"},
    {"PF", PF, "*"},
    {"GraphicFont", GraphicFont, "1"},
    {"OriginalFont", OriginalFont, "1"},
};

}  // namespace

std::span<const script::CommandBinding> outputCommandRows() { return kRows; }

}  // namespace qeli::text
