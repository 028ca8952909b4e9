#include "graphics/command_support.h"

#include <cassert>

#include "files/engine_settings.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "script/wait.h"
#include "saved/preferences.h"

namespace qeli::graphics {

Renderer& rendererOf(ScriptContext& context) {
    assert(context.services.renderer);
    return *context.services.renderer;
}

std::recursive_mutex& layerLock(ScriptContext& context) { return rendererOf(context).lock(); }

LayerSet* layersOf(ScriptContext& context) { return rendererOf(context).layers(); }

Layer* findLayer(ScriptContext& context, int32_t number) {
    LayerSet* layers = layersOf(context);
    return layers ? layers->find(number) : nullptr;
}

void drawNowUnlessSkipping(ScriptContext& context) {
    if (context.skipping() && context.settings.skipDrawSmooth) return;
    rendererOf(context).drawNow();
}

void waitFrameAtEffectLevel(ScriptContext& context) {
    if (context.preferences.effectLevel != 0) rendererOf(context).waitFrame();
}

void waitUntil(ScriptContext& context, const std::function<bool()>& done, bool interruptible) {
    auto rule = script::WaitRule::until([&] {
        LayerLock lock(layerLock(context));
        return done();
    });
    rule.endOnInterruption = rule.endOnSkipping = interruptible;
    script::waitFor(context, rule);
}

}  // namespace qeli::graphics
