// Zoom, rotation, waves and scrolls of layers with their waits, the cache, the text rectangle and
// the position queries.
#include <cmath>

#include "files/engine_settings.h"
#include "graphics/command_support.h"
#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"

namespace qeli::graphics {

namespace {

// Rates per millisecond; a time of 0 or less would divide by zero, so the change is made at once.
double ratePerMs(double change, int32_t timeMs) { return timeMs > 0 ? change / timeMs : 0; }

// p[1] and p[2] are zoom factors in thousandths, so 1500 means 1.5. Invalidating both before and
// after the change repaints the old and the new extent of the layer.
std::optional<CommandResult> GraphicScale(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->invalidate();
    layer->zoomX = p[1].value / 1000.0;
    layer->zoomY = p[2].value / 1000.0;
    layer->zoomed = layer->zoomX != 1.0 || layer->zoomY != 1.0;
    layer->invalidate();
    return std::nullopt;
}

// A new centre moves the picture only when the layer is zoomed, so only then is everything
// redrawn.
std::optional<CommandResult> GraphicScaleCenter(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->zoomCentreX = p[1].value;
    layer->zoomCentreY = p[2].value;
    if (layer->zoomed) layer->owner().invalidateAll();
    return std::nullopt;
}

std::optional<CommandResult> GraphicScaleScroll(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    // A layer not marked as zoomed starts its scroll from 1.0, whatever factors it still holds.
    if (!layer->zoomed) layer->zoomX = layer->zoomY = 1.0;
    layer->zoomTargetX = p[1].value / 1000.0;
    layer->zoomTargetY = p[2].value / 1000.0;
    // A time of 0 or less jumps straight to the target, sets the zoomed flag and redraws, without
    // starting a scroll.
    if (p[3].value <= 0) {
        layer->zoomX = layer->zoomTargetX;
        layer->zoomY = layer->zoomTargetY;
        layer->zoomed = layer->zoomX != 1.0 || layer->zoomY != 1.0;
        layer->owner().invalidateAll();
        return std::nullopt;
    }
    // Each rate is the change in factor per millisecond. Going from 1.0 to a target of 2000 (2.0)
    // over 500 ms gives 0.002 per ms.
    layer->zoomRateX = ratePerMs(layer->zoomTargetX - layer->zoomX, p[3].value);
    layer->zoomRateY = ratePerMs(layer->zoomTargetY - layer->zoomY, p[3].value);
    layer->zoomScrolling = true;
    return std::nullopt;
}

// Setting an angle directly also clears the rotation mode, rate and target, which stops any
// running rotation scroll.
std::optional<CommandResult> GraphicRotate(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->rotationMode = 0;
    layer->rotationRate = 0;
    layer->rotationTarget = 0;
    layer->owner().invalidateAll();
    layer->angle = p[1].value;
    return std::nullopt;
}

std::optional<CommandResult> GraphicRotateCenter(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->rotationCentreX = p[1].value;
    layer->rotationCentreY = p[2].value;
    layer->owner().invalidateAll();
    return std::nullopt;
}

// Mode 1 is the one-shot rotation towards rotationTarget. Turning from angle 0 to 90 over 1000 ms
// gives a rate of 0.09 per ms, and a time of 0 or less sets the angle at once.
std::optional<CommandResult> GraphicRotateScroll(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->rotationTarget = p[1].value;
    if (p[2].value <= 0) {
        layer->angle = p[1].value;
        layer->rotationMode = 0;
        layer->owner().invalidateAll();
        return std::nullopt;
    }
    layer->rotationMode = 1;
    layer->rotationRate = ratePerMs(p[1].value - layer->angle, p[2].value);
    return std::nullopt;
}

// With fewer than 3 parameters the command stops the rotation and clears it. Otherwise it sets
// mode 2, with the rate taken from the current angle to p[1] over p[2] ms.
std::optional<CommandResult> GraphicRotateScrollLoop(ScriptContext& c, int32_t n, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    if (n < 3) {
        layer->rotationMode = 0;
        layer->rotationTarget = 0;
        layer->rotationRate = 0;
        layer->owner().invalidateAll();
        return std::nullopt;
    }
    layer->rotationMode = 2;
    layer->rotationTarget = p[1].value;
    layer->rotationRate = ratePerMs(p[1].value - layer->angle, p[2].value);
    return std::nullopt;
}

// Three forms: 1 parameter turns the wave off; 4 parameters set the amplitude, half waves and
// period with no blend time; 5 parameters add a blend time in p[4].
std::optional<CommandResult> GraphicRasterScroll(ScriptContext& c, int32_t n, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return std::nullopt;
    LayerLock lock(layerLock(c));
    layer->owner().invalidateAll();
    if (n == 1) {
        layer->waveActive = false;
        return std::nullopt;
    }
    int32_t time = n == 5 ? p[4].value : 0;
    // While a wave is already running, only the amplitude changes, blended from its current value,
    // and the half waves and period stay as they were. A new wave resets the phase to 0 and blends
    // up from amplitude 0. A time of 0 gives a rate of 0.
    if (layer->waveActive) {
        layer->waveAmplitudeRate = ratePerMs(p[1].value - layer->waveAmplitude, time);
    } else {
        layer->waveHalfWaves = p[2].value;
        layer->wavePeriod = p[3].value;
        layer->waveActive = true;
        layer->waveAmplitudeRate = ratePerMs(p[1].value, time);
        layer->wavePhase = 0;
    }
    layer->waveAmplitude = p[1].value;
    // A negative blend time is stored as 0.
    layer->waveBlendTime = std::max(time, 0);
    return std::nullopt;
}

// The forms of `GraphicScroll` and `GraphicScrollLoop`; `state` is 1 (stop at the edge) or 2 (wrap).
void startScroll(ScriptContext& c, int32_t n, const Param* p, int32_t state) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return;
    LayerLock lock(layerLock(c));
    Layer& l = *layer;
    auto box = [&](int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
        l.scrollMinX = minX;
        l.scrollMinY = minY;
        l.scrollMaxX = maxX;
        l.scrollMaxY = maxY;
    };
    auto towards = [&](double vx, double vy, int32_t x, int32_t y) { scrollTowards(l, vx, vy, x, y, state); };
    // Form 1 turns a looping scroll (state 2) into a stop-at-edge one, leaving other states alone.
    // Forms 4 and 5 head for the point in the last two parameters. Forms 7 and 8 set a velocity
    // and the box given by the last four parameters.
    switch (n) {
    case 1:
        if (l.scrollState == 2) l.scrollState = 1;
        return;
    case 4: {
        // The time is at least 1 ms, which avoids dividing by zero. Moving x from 100 to 400 over
        // 300 ms gives a velocity of 1 pixel per ms.
        int32_t time = std::max(p[1].value, 1);
        towards((p[2].value - l.x) / time, (p[3].value - l.y) / time, p[2].value, p[3].value);
        return;
    }
    case 5: {
        // The speed is |p[2]| spread over p[1] ms, aimed along the unit vector to the target. A
        // target equal to the current position changes nothing.
        double dx = p[3].value - l.x, dy = p[4].value - l.y, length = std::hypot(dx, dy);
        if (length == 0) return;
        double speed = std::abs(double(p[2].value)) / std::max(p[1].value, 1);
        towards(dx / length * speed, dy / length * speed, p[3].value, p[4].value);
        return;
    }
    case 7:
        // The velocities here are given directly, in thousandths of a pixel per ms.
        l.scrollVelocityX = p[1].value / 1000.0;
        l.scrollVelocityY = p[2].value / 1000.0;
        box(p[3].value, p[4].value, p[5].value, p[6].value);
        l.scrollState = state;
        return;
    case 8: {
        int32_t time = std::max(p[1].value, 1);
        l.scrollVelocityX = double(p[2].value) / time;
        l.scrollVelocityY = double(p[3].value) / time;
        box(p[4].value, p[5].value, p[6].value, p[7].value);
        l.scrollState = state;
        return;
    }
    }
}

std::optional<CommandResult> GraphicScroll(ScriptContext& c, int32_t n, const Param* p) {
    startScroll(c, n, p, 1);
    return std::nullopt;
}

std::optional<CommandResult> GraphicScrollLoop(ScriptContext& c, int32_t n, const Param* p) {
    startScroll(c, n, p, 2);
    return std::nullopt;
}

std::optional<CommandResult> GraphicScrollWait(ScriptContext& c, int32_t n, const Param* p) {
    // The wait holds while any listed layer is still in state 1. Layers that do not exist count as
    // finished, and a looping layer (state 2) never holds the wait.
    waitUntil(c, [&] {
        for (int32_t i = 0; i < n; ++i)
            if (Layer* layer = findLayer(c, p[i].value); layer && layer->scrollState == 1) return false;
        return true;
    });
    return std::nullopt;
}

std::optional<CommandResult> GraphicCache(ScriptContext& c, int32_t, const Param* p) {
    if (!layersOf(c)) return std::nullopt;
    LayerLock lock(layerLock(c));
    // Without a layer set, nothing is cached. The cache is built from all layers at the engine's
    // base size, with p[0] passed through to makeCache.
    makeCache(rendererOf(c).cache(), *layersOf(c), p[0].value, c.settings.baseWidth, c.settings.baseHeight);
    return std::nullopt;
}

std::optional<CommandResult> GraphicCacheDelete(ScriptContext& c, int32_t, const Param*) {
    LayerLock lock(layerLock(c));
    // Emptying the cache forces every layer to be redrawn from its own graphic.
    rendererOf(c).cache() = {};
    if (layersOf(c)) layersOf(c)->invalidateAll();
    return std::nullopt;
}

std::optional<CommandResult> GraphicPositionX(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    // A layer that does not exist yields the empty result. Positions are truncated towards zero,
    // and NaN reads as 0.
    if (!layer) return CommandResult::none();
    return CommandResult::integer(truncatedPixel(layer->x));
}

std::optional<CommandResult> GraphicPositionY(ScriptContext& c, int32_t, const Param* p) {
    Layer* layer = findLayer(c, p[0].value);
    if (!layer) return CommandResult::none();
    return CommandResult::integer(truncatedPixel(layer->y));
}

// The strings give the parameter counts each handler relies on. GraphicScroll's switch, for
// example, handles exactly the counts 1, 4, 5, 7 and 8.
constexpr script::CommandBinding kRows[] = {
    {"GraphicScale", GraphicScale, "3+"},
    {"GraphicScaleCenter", GraphicScaleCenter, "3+"},
    {"GraphicScaleScroll", GraphicScaleScroll, "4+"},
    {"GraphicRotate", GraphicRotate, "2+"},
    {"GraphicRotateCenter", GraphicRotateCenter, "3+"},
    {"GraphicRotateScroll", GraphicRotateScroll, "3+"},
    {"GraphicRotateScrollLoop", GraphicRotateScrollLoop, "1+"},
    {"GraphicRasterScroll", GraphicRasterScroll, "1,4,5"},
    {"GraphicScroll", GraphicScroll, "1,4,5,7,8"},
    {"GraphicScrollLoop", GraphicScrollLoop, "7,8"},
    {"GraphicScrollWait", GraphicScrollWait, "*"},
    {"GraphicCache", GraphicCache, "1+"},
    {"GraphicCacheDelete", GraphicCacheDelete, "*"},
    {"GraphicPositionX", GraphicPositionX, {"1", script::kEmptyResult}},
    {"GraphicPositionY", GraphicPositionY, {"1", script::kEmptyResult}},
};

}  // namespace

std::span<const script::CommandBinding> graphicMotionCommandRows() { return kRows; }

}  // namespace qeli::graphics
