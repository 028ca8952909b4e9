// `DefaultFontSet` and `FontSet` define and choose slots; `DefaultFontEffect`,
// `DefaultTextShadowColor`, `DefaultTextBorderColor` and `RubyFontSet` set the text defaults;
// `GraphicFontSet` and `OriginalFontSet` load the image fonts.
#include "text/font_commands.h"

#include "graphics/command_support.h"
#include "script/services.h"
#include "text/fonts.h"
#include "text/layer_text.h"
#include "text/text_services.h"

namespace qeli::text {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// (slot, face, height, weight [, pitch, line advance]) or (slot, face, height, width, weight [...]).
std::optional<CommandResult> DefaultFontSet(ScriptContext& c, int32_t n, const Param* p) {
    bool withWidth = n == 5 || n == 7;
    int32_t width = withWidth ? p[3].value : 0;
    FontSlot slot = definedSlot(p[1].str(), p[2].value, width, p[withWidth ? 4 : 3].value);
    if (n >= 6) {
        slot.pitch = p[n - 2].value;
        slot.lineAdvance = p[n - 1].value;
    }
    fontsOf(c).setSlot(p[0].value, std::move(slot));
    return std::nullopt;
}

// The number is kept as given; a number outside the slots draws with slot 0.
std::optional<CommandResult> FontSet(ScriptContext& c, int32_t, const Param* p) {
    std::lock_guard lock(graphics::layerLock(c));
    if (graphics::Layer* layer = graphics::findLayer(c, p[0].value)) textOf(*layer).fontSlot = p[1].value;
    return std::nullopt;
}

std::optional<CommandResult> DefaultFontEffect(ScriptContext& c, int32_t, const Param* p) {
    fontsOf(c).setDefaultEffect(p[0].value + 1);
    return std::nullopt;
}

std::optional<CommandResult> DefaultTextShadowColor(ScriptContext& c, int32_t, const Param* p) {
    fontsOf(c).setDefaultShadowColour(p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> DefaultTextBorderColor(ScriptContext& c, int32_t, const Param* p) {
    fontsOf(c).setDefaultBorderColour(p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> RubyFontSet(ScriptContext& c, int32_t n, const Param* p) {
    if (n == 1) fontsOf(c).setRubySlot(p[0].value);
    return CommandResult::integer(fontsOf(c).defaults().rubySlot);
}

// Read and decoded without the layer lock, like any graphic; a missing file is logged by the loader
// and leaves a font without cells.
void loadImageFont(ScriptContext& c, ImageFont font, const Param& file) {
    graphics::LayerSet* layers = graphics::layersOf(c);
    if (!layers) return;
    fontsOf(c).setImageFont(font, graphics::loadGraphicFiles(layers->graphicLoader(), file.str(), ""));
}

std::optional<CommandResult> GraphicFontSet(ScriptContext& c, int32_t, const Param* p) {
    loadImageFont(c, ImageFont::Graphic, p[0]);
    return std::nullopt;
}

std::optional<CommandResult> OriginalFontSet(ScriptContext& c, int32_t, const Param* p) {
    loadImageFont(c, ImageFont::Original, p[0]);
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"DefaultFontSet", DefaultFontSet, "4-7"},
    {"FontSet", FontSet, "2"},
    {"DefaultFontEffect", DefaultFontEffect, "1"},
    {"DefaultTextShadowColor", DefaultTextShadowColor, "1"},
    {"DefaultTextBorderColor", DefaultTextBorderColor, "1"},
    {"RubyFontSet", RubyFontSet, "0-1"},
    {"GraphicFontSet", GraphicFontSet, "1"},
    {"OriginalFontSet", OriginalFontSet, "1"},
};

}  // namespace

std::span<const script::CommandBinding> fontCommandRows() { return kRows; }

}  // namespace qeli::text
