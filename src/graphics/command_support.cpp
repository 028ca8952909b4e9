#include "graphics/command_support.h"

#include "files/engine_settings.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "saved/preferences.h"

namespace qeli::graphics {

Layer* findLayer(ScriptContext& context, int32_t number) {
    return context.layers ? context.layers->find(number) : nullptr;
}

void drawNowUnlessSkipping(ScriptContext& context) {
    if (context.skipping() && context.settings.skipDrawSmooth) return;
    renderer().drawNow();
}

void waitFrameAtEffectLevel(ScriptContext& context) {
    if (context.preferences.effectLevel != 0) renderer().waitFrame();
}

void pollUntil(ScriptContext& context, const std::function<bool()>& done, bool interruptible, uint32_t periodMs) {
    for (;;) {
        {
            LayerLock lock(layerLock());
            if (done()) return;
        }
        if (interruptible && (context.run.interrupted() || context.skipping())) return;
        platform::sleepMs(periodMs);
    }
}

}  // namespace qeli::graphics
