/*
 * Gives the graphic commands shared helpers for reaching the renderer, its lock and its layer set
 * through the script context. It also starts a layer scroll, redraws or waits a frame depending on
 * settings, and polls a condition under the layer lock. Layer lookups give null instead of failing
 * when there is no layer set yet.
 */
#include "graphics/command_support.h"

#include <cassert>

#include "files/engine_settings.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "script/wait.h"
#include "saved/preferences.h"

namespace qeli::graphics {

Renderer& rendererOf(ScriptContext& context) {
    // Every helper below reaches the renderer through here. The check holds only in builds where
    // assert is active.
    assert(context.services.renderer);
    return *context.services.renderer;
}

std::recursive_mutex& layerLock(ScriptContext& context) { return rendererOf(context).lock(); }

LayerSet* layersOf(ScriptContext& context) { return rendererOf(context).layers(); }

Layer* findLayer(ScriptContext& context, int32_t number) {
    LayerSet* layers = layersOf(context);
    return layers ? layers->find(number) : nullptr;
}

namespace {

// The box of a scroll towards a target: from the position to the target, one pixel more on the
// far side when the target lies below the position.
void boxTowards(double from, int32_t to, int32_t& low, int32_t& high) {
    // Truncates toward zero. For example, from 10.7 towards 20 gives the box 10..20, and from 30.4
    // towards 20 gives 20..31, so the pixel the layer partly covers is included.
    auto position = static_cast<int32_t>(from);
    if (from < to) {
        low = position;
        high = to;
    } else {
        low = to;
        high = position + 1;
    }
}

}  // namespace

void scrollTowards(Layer& l, double vx, double vy, int32_t x, int32_t y, int32_t state) {
    // Takes the lock of the layer's own set, so no script context is needed.
    LayerLock lock(l.owner().lock());
    // Compares whole pixels only: a layer at 99.6 with target 99 counts as arrived and keeps its
    // old scroll settings.
    if (x == static_cast<int32_t>(l.x) && y == static_cast<int32_t>(l.y)) return;
    l.scrollVelocityX = vx;
    l.scrollVelocityY = vy;
    boxTowards(l.x, x, l.scrollMinX, l.scrollMaxX);
    boxTowards(l.y, y, l.scrollMinY, l.scrollMaxY);
    l.scrollState = state;
}

void drawNowUnlessSkipping(ScriptContext& context) {
    if (context.skipping() && context.settings.skipDrawSmooth) return;
    rendererOf(context).drawNow();
}

void waitFrameAtEffectLevel(ScriptContext& context) {
    if (context.preferences.effectLevel != 0) rendererOf(context).waitFrame();
}

void waitUntil(ScriptContext& context, const std::function<bool()>& done, bool interruptible) {
    // The condition is checked with the layer lock held, so `done` can read layer fields without
    // taking the lock itself.
    auto rule = script::WaitRule::until([&] {
        LayerLock lock(layerLock(context));
        return done();
    });
    // Both ways of ending early follow `interruptible`. With false, only `done` ends the wait
    // through this rule.
    rule.endOnInterruption = rule.endOnSkipping = interruptible;
    script::waitFor(context, rule);
}

}  // namespace qeli::graphics
