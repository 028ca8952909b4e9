// Loading graphics into layers, deleting, showing and hiding them, swapping, moving and copying,
// filter layers, transmittance and the colour filters.
#include "graphics/graphic_commands.h"

#include <algorithm>

#include "files/engine_settings.h"
#include "graphics/blit.h"
#include "graphics/command_support.h"
#include "graphics/renderer.h"

namespace qeli::graphics {

namespace {

// Chooses how an Alpha graphic is drawn after loading. ADD and SUB turn it into Additive or
// Subtractive, and other kinds are left alone.
enum class Blend { Plain, Additive, Subtractive };
// Decides when a load made while drawing is suspended only records the names instead of reading
// files. GraphicLoad and GraphicLoadHide always do, GraphicLoadSUB only in its two-parameter form,
// and the others never do.
enum class Defer { Always, TwoParameterForm, Never };

// A load command's parameters sorted out by count. alphaName and position stay empty when the form
// lacks them.
struct LoadForm {
    int32_t layer = 0;
    std::string name;
    std::optional<std::string> alphaName;
    std::optional<std::pair<int32_t, int32_t>> position;
};

// (layer, name), (layer, name, alpha), (layer, name, x, y), (layer, name, alpha, x, y).
LoadForm loadForm(int32_t count, const Param* p) {
    // Count 5, and any count outside 2..4, takes the default case. The binding table limits counts
    // to 2..5.
    switch (count) {
    case 2: return LoadForm{p[0].value, p[1].str(), std::nullopt, std::nullopt};
    // A given alpha name is kept even when it is empty. An empty one later marks the graphic
    // colour-keyed.
    case 3: return LoadForm{p[0].value, p[1].str(), std::string(p[2].str()), std::nullopt};
    case 4: return LoadForm{p[0].value, p[1].str(), std::nullopt, std::pair{p[2].value, p[3].value}};
    default: return LoadForm{p[0].value, p[1].str(), std::string(p[2].str()), std::pair{p[3].value, p[4].value}};
    }
}

// Loads a graphic into a layer, or only names it when deferred, and then redraws. It creates the
// layer when it is missing and resets the colour filters of an existing one.
void loadIntoLayer(ScriptContext& context, int32_t count, const Param* params, bool show, Blend blend, Defer defer) {
    const LoadForm form = loadForm(count, params);
    LayerSet* layers = layersOf(context);
    if (!layers) return;
    const std::string alphaName = form.alphaName.value_or("");
    const bool deferred = layers->drawingSuspended &&
                          (defer == Defer::Always || (defer == Defer::TwoParameterForm && count == 2));
    // Files are read before the layer lock is taken. A deferred load leaves an empty surface here.
    Surface loaded = deferred ? Surface() : loadGraphicFiles(layers->graphicLoader(), form.name, alphaName);
    {
        LayerLock lock(layers->lock());
        LayerSet& set = *layers;
        Layer* layer = set.find(form.layer);
        if (layer) {
            // Reusing a layer clears its add and subtract colours and its three filter switches.
            layer->addColour = layer->subtractColour = 0;
            layer->sepia = layer->monochrome = layer->negative = false;
        } else {
            layer = &set.create(form.layer);
        }
        if (deferred) layer->setNames(form.name, alphaName);
        else layer->setGraphic(form.name, alphaName, std::move(loaded));
        // Reset whenever the graphic's pixels change, as setFilter and copyBetweenLayers also do.
        layer->zoomedFor = {};
        layer->rotatedFor = {};
        Surface& g = layer->graphic;
        // An explicit empty alpha name makes a loaded graphic colour-keyed, whatever kind it
        // loaded as.
        if (form.alphaName && form.alphaName->empty() && g.hasPixels()) g.setKind(SurfaceKind::ColourKey);
        // These kind changes run after the colour-key step, so only a graphic still marked Alpha
        // takes a blend.
        if (g.kind() == SurfaceKind::Alpha && blend == Blend::Additive) g.setKind(SurfaceKind::Additive);
        if (g.kind() == SurfaceKind::Alpha && blend == Blend::Subtractive) g.setKind(SurfaceKind::Subtractive);
        // Layers listed in spriteWithoutGraphicAttribute have their sprites drawn without the
        // layer's transmittance. The flag is set here but never cleared here.
        const auto& plainSprites = context.settings.spriteWithoutGraphicAttribute;
        if (std::find(plainSprites.begin(), plainSprites.end(), form.layer) != plainSprites.end())
            layer->spritesIgnoreTransmittance = true;
        // The position is set only in the four- and five-parameter forms. Otherwise the layer
        // keeps its current position.
        if (form.position) layer->moveTo(form.position->first, form.position->second);
        layer->setVisible(show);
    }
    // The redraw runs after the lock block closes.
    drawNowUnlessSkipping(context);
}

std::optional<CommandResult> GraphicLoad(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, true, Blend::Plain, Defer::Always);
    return std::nullopt;
}
std::optional<CommandResult> GraphicLoadHide(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, false, Blend::Plain, Defer::Always);
    return std::nullopt;
}
std::optional<CommandResult> GraphicLoadADD(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, true, Blend::Additive, Defer::Never);
    return std::nullopt;
}
std::optional<CommandResult> GraphicLoadHideADD(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, false, Blend::Additive, Defer::Never);
    return std::nullopt;
}
std::optional<CommandResult> GraphicLoadSUB(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, true, Blend::Subtractive, Defer::TwoParameterForm);
    return std::nullopt;
}
std::optional<CommandResult> GraphicLoadHideSUB(ScriptContext& c, int32_t n, const Param* p) {
    loadIntoLayer(c, n, p, false, Blend::Subtractive, Defer::Never);
    return std::nullopt;
}

std::optional<CommandResult> GraphicDelete(ScriptContext& c, int32_t n, const Param* p) {
    // Each number is handled under its own lock, and the layer set is looked up again every time
    // round.
    for (int32_t i = 0; i < n && layersOf(c); ++i) {
        LayerLock lock(layerLock(c));
        Layer* layer = layersOf(c)->find(p[i].value);
        // Numbers with no layer are skipped.
        if (!layer) continue;
        layer->setVisible(false);
        // The layer is hidden and the picture redrawn while the layer still exists, and only then
        // is it removed.
        drawNowUnlessSkipping(c);
        layersOf(c)->remove(p[i].value);
    }
    return std::nullopt;
}

void showLayer(ScriptContext& c, const Param* p, bool show) {
    // Only the first parameter is read, though the table admits more.
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return;
    layer->setVisible(show);
    drawNowUnlessSkipping(c);
}

std::optional<CommandResult> GraphicShow(ScriptContext& c, int32_t, const Param* p) {
    showLayer(c, p, true);
    return std::nullopt;
}
std::optional<CommandResult> GraphicHide(ScriptContext& c, int32_t, const Param* p) {
    showLayer(c, p, false);
    return std::nullopt;
}

std::optional<CommandResult> GraphicVisible(ScriptContext& c, int32_t n, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    // Gives -1 when there is no such layer, otherwise the visibility after any change.
    if (!layer) return CommandResult::integer(-1);
    // A second parameter sets the visibility before it is reported.
    if (n >= 2) {
        layer->setVisible(p[1].value != 0);
        drawNowUnlessSkipping(c);
    }
    return CommandResult::integer(layer->visible ? 1 : 0);
}

std::optional<CommandResult> GraphicRefresh(ScriptContext& c, int32_t, const Param*) {
    // Glyphs are refreshed only when a layer set exists, but the redraw happens either way.
    if (layersOf(c)) layersOf(c)->refreshGlyphs();
    drawNowUnlessSkipping(c);
    return std::nullopt;
}

std::optional<CommandResult> GraphicSwap(ScriptContext& c, int32_t, const Param* p) {
    if (!layersOf(c)) return std::nullopt;
    // Both numbers are passed as given. What a missing layer does is left to LayerSet::swap.
    layersOf(c)->swap(p[0].value, p[1].value);
    drawNowUnlessSkipping(c);
    return std::nullopt;
}

std::optional<CommandResult> GraphicMove(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    // There is no redraw here, only a frame wait when the effect level is not 0. Parameters after
    // the third are ignored.
    layer->moveTo(p[1].value, p[2].value);
    waitFrameAtEffectLevel(c);
    return std::nullopt;
}

// The source rectangle's pixels replace the destination's for good.
void copyBetweenLayers(ScriptContext& c, const Param* p, int32_t right, int32_t bottom) {
    {
        // Both lookups and the copy run under one lock, so neither layer can disappear in between.
        LayerLock lock(layerLock(c));
        Layer* destination = findLayer(c, p[0].value);
        Layer* source = findLayer(c, p[3].value);
        if (!destination || !source) return;
        int32_t x = p[1].value, y = p[2].value, left = p[4].value, top = p[5].value;
        // Copies with transparency 0, replacing the pixels. right and bottom are source edges, not
        // a width and height.
        blit(destination->graphic, x, y, source->graphic, left, top, right, bottom, 0);
        destination->zoomedFor = {};
        destination->rotatedFor = {};
        // The changed area is x, y plus the copied size. Copying source columns 10..30 to x = 100
        // invalidates 100..120.
        layersOf(c)->invalidate(x, y, x + right - left, y + bottom - top);
    }
    waitFrameAtEffectLevel(c);
}

std::optional<CommandResult> GraphicCopy(ScriptContext& c, int32_t, const Param* p) {
    // GraphicCopy takes the right and bottom edges directly.
    copyBetweenLayers(c, p, p[6].value, p[7].value);
    return std::nullopt;
}

std::optional<CommandResult> GraphicCopy2(ScriptContext& c, int32_t, const Param* p) {
    // GraphicCopy2 takes a width and height instead: left 10 with width 20 gives a right edge of
    // 30.
    copyBetweenLayers(c, p, p[4].value + p[6].value, p[5].value + p[7].value);
    return std::nullopt;
}

std::optional<CommandResult> GraphicFilter(ScriptContext& c, int32_t, const Param* p) {
    if (!layersOf(c)) return std::nullopt;
    {
        LayerLock lock(layerLock(c));
        // Any layer of that number is replaced by a new one, visible and with no graphic.
        layersOf(c)->remove(p[0].value);
        Layer& layer = layersOf(c)->create(p[0].value);
        layer.visible = true;
        int32_t type = p[1].value;
        // Types 1 to 4 give the kinds kSepiaLayer up to kSepiaLayer + 3. Any other type gives
        // Empty.
        layer.graphic.setKind(type >= 1 && type <= 4 ? SurfaceKind(kSepiaLayer - 1 + type) : SurfaceKind::Empty);
        layer.invalidate();
    }
    // Waits a frame at every effect level, unlike GraphicMove.
    rendererOf(c).waitFrame();
    return std::nullopt;
}

std::optional<CommandResult> GraphicTransmittance(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    {
        LayerLock lock(layerLock(c));
        // The value runs from 0 to 1000 and becomes a transparency at the next compose.
        layer->transmittance = p[1].value;
        layer->invalidate();
    }
    rendererOf(c).waitFrame();
    return std::nullopt;
}

std::optional<CommandResult> GraphicTransmittanceScroll(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->transmittanceTarget = p[1].value;
    // A fade of no time is no fade: the target at once (the original divided by zero).
    if (p[2].value <= 0) {
        layer->transmittance = p[1].value;
        layer->transmittanceRate = 0;
        layer->invalidate();
    } else {
        // The rate is the change per unit of the third parameter: going from 0 to 1000 over 500
        // gives 2.
        layer->transmittanceRate = (p[1].value - layer->transmittance) / p[2].value;
    }
    return std::nullopt;
}

std::optional<CommandResult> GraphicTransmittanceScrollWait(ScriptContext& c, int32_t n, const Param* p) {
    // Done once every listed layer that exists has a rate of zero. Missing layers count as done,
    // and with no parameters the wait ends at its first check.
    waitUntil(c, [&] {
        for (int32_t i = 0; i < n; ++i)
            if (Layer* layer = findLayer(c, p[i].value); layer && layer->transmittanceRate != 0) return false;
        return true;
    });
    return std::nullopt;
}

template <typename Apply>
std::optional<CommandResult> setFilter(ScriptContext& c, const Param* p, Apply apply) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    // The field is set before rebuildFilters runs.
    apply(*layer, p[1].value);
    layer->rebuildFilters();
    layer->zoomedFor = {};
    layer->rotatedFor = {};
    layer->invalidate();
    return std::nullopt;
}

std::optional<CommandResult> GraphicAddColor(ScriptContext& c, int32_t, const Param* p) {
    return setFilter(c, p, [](Layer& l, int32_t v) { l.addColour = v; });
}
std::optional<CommandResult> GraphicSubColor(ScriptContext& c, int32_t, const Param* p) {
    return setFilter(c, p, [](Layer& l, int32_t v) { l.subtractColour = v; });
}
std::optional<CommandResult> GraphicSepia(ScriptContext& c, int32_t, const Param* p) {
    return setFilter(c, p, [](Layer& l, int32_t v) { l.sepia = v != 0; });
}
std::optional<CommandResult> GraphicMonochrome(ScriptContext& c, int32_t, const Param* p) {
    return setFilter(c, p, [](Layer& l, int32_t v) { l.monochrome = v != 0; });
}
std::optional<CommandResult> GraphicNegaposi(ScriptContext& c, int32_t, const Param* p) {
    return setFilter(c, p, [](Layer& l, int32_t v) { l.negative = v != 0; });
}

// Parameter counts per command: "2-5" is a range, "1+" means at least one, and "*" means any
// number.
constexpr script::CommandBinding kRows[] = {
    {"GraphicLoad", GraphicLoad, "2-5"},
    {"GraphicLoadHide", GraphicLoadHide, "2-5"},
    {"GraphicLoadADD", GraphicLoadADD, "2-5"},
    {"GraphicLoadHideADD", GraphicLoadHideADD, "2-5"},
    {"GraphicLoadSUB", GraphicLoadSUB, "2-5"},
    {"GraphicLoadHideSUB", GraphicLoadHideSUB, "2-5"},
    {"GraphicDelete", GraphicDelete, "1+"},
    {"GraphicShow", GraphicShow, "1+"},
    {"GraphicHide", GraphicHide, "1+"},
    {"GraphicVisible", GraphicVisible, {"1+", script::integerResult(-1)}},
    {"GraphicRefresh", GraphicRefresh, "*"},
    {"GraphicSwap", GraphicSwap, "2"},
    {"GraphicMove", GraphicMove, "3+"},
    {"GraphicCopy", GraphicCopy, "8"},
    {"GraphicCopy2", GraphicCopy2, "8"},
    {"GraphicFilter", GraphicFilter, "2"},
    {"GraphicTransmittance", GraphicTransmittance, "2+"},
    {"GraphicTransmittanceScroll", GraphicTransmittanceScroll, "3+"},
    {"GraphicTransmittanceScrollWait", GraphicTransmittanceScrollWait, "*"},
    {"GraphicAddColor", GraphicAddColor, "2"},
    {"GraphicSubColor", GraphicSubColor, "2"},
    {"GraphicSepia", GraphicSepia, "2"},
    {"GraphicMonochrome", GraphicMonochrome, "2"},
    {"GraphicNegaposi", GraphicNegaposi, "2"},
};

}  // namespace

// The binding rows for this file's commands.
std::span<const script::CommandBinding> graphicCommandRows() { return kRows; }

}  // namespace qeli::graphics
