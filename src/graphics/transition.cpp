/*
 * Runs the screen transitions: the type number picks a routine, and `runHeld` holds the renderer's
 * frame, keeps a copy of the old picture, composes the new one into the work surface and lets the
 * routine draw between the two through a `TransitionPacer`. Rule transitions go through the same
 * `runHeld` with a rule image in place of a numbered routine. The frame is released at the end on
 * every path, whether the routine ran or not. Default times come from the type and wait type, and
 * numbered transitions have their time scaled by the effect level.
 */
#include "graphics/transition.h"

#include <functional>

#include "files/engine_settings.h"
#include "graphics/command_support.h"
#include "graphics/renderer.h"
#include "graphics/transition_routines.h"
#include "saved/preferences.h"
#include "script/script_context.h"

namespace qeli::graphics {

namespace {

using Routine = std::function<void(TransitionStage&)>;

// Routines serving several type numbers get the type so they can pick their direction or layout;
// 19 and 20 share one routine with blocks of 64 and 32. Any other type gets an empty function, and
// `runHeld` then holds and releases the frame without drawing anything between.
Routine routineOf(int32_t type) {
    switch (type) {
    case 1: return orderedDissolve;
    case 2: return fade;
    case 3: case 4: case 5: case 6: return [type](TransitionStage& s) { bandWipe(s, type); };
    case 7: case 8: case 9: case 10: return [type](TransitionStage& s) { blinds(s, type); };
    case 11: case 12: case 13: case 14: return [type](TransitionStage& s) { softWipe(s, type); };
    case 15: case 16: case 17: case 18: return [type](TransitionStage& s) { blendedWipe(s, type); };
    case 19: return [](TransitionStage& s) { blockDissolve(s, 64); };
    case 20: return [](TransitionStage& s) { blockDissolve(s, 32); };
    case 21: case 22: return [type](TransitionStage& s) { quarterSlide(s, type); };
    case 23: case 24: case 25: case 26: return [type](TransitionStage& s) { splitWipe(s, type); };
    case 27: case 28: return [type](TransitionStage& s) { centreWipe(s, type); };
    case 29: case 30: case 31: case 32: return [type](TransitionStage& s) { push(s, type); };
    default: return {};
    }
}

// The script is being fast-forwarded: nothing is shown, the new picture comes with the next frame.
void showWithoutTransition(script::ScriptContext& context) {
    Renderer& renderer = rendererOf(context);
    renderer.releaseFrame();
    // Unless `skipDrawSmooth` is set, waits for the next frame, so the new picture is on screen
    // before the script goes on.
    if (!context.settings.skipDrawSmooth) renderer.waitFrame();
}

// The common frame of both commands: the frame is held, the old picture kept, the new one composed,
// and, unless transitions are off, the routine run with the time scaled; then the frame goes back.
void runHeld(script::ScriptContext& context, std::optional<Rect> clip, int32_t time, bool scaleTime,
             const Routine& routine) {
    Renderer& renderer = rendererOf(context);
    HeldFrame held;
    Surface old;
    Rect area;
    {
        // Everything up to the copy of the old picture happens under one lock, so no layer change
        // can land between bringing the frame up to date, holding it and copying it.
        LayerLock lock(renderer.lock());
        // Headless, frames are composed only when asked for: bring the shown picture up to date first.
        renderer.currentFrame();
        renderer.setProducer(&held);
        Surface& frame = renderer.frameSurface();
        const Rect whole{0, 0, frame.width(), frame.height()};
        // A clip lying wholly outside the frame leaves an empty area.
        area = clip ? intersect(*clip, whole) : whole;
        old = frame;
    }
    const int32_t level = context.preferences.effectLevel;
    // With a negative effect level, transitions skipped, no layers or no routine, nothing is drawn
    // here, and the new picture simply comes with the next frame once the frame is released.
    if (routine && level >= 0 && !context.preferences.transitionSkip && layersOf(context)) {
        bool weatherFalling = false;
        {
            LayerLock lock(renderer.lock());
            renderer.composeWork(area);
            weatherFalling = renderer.weatherFalling();
        }
        TransitionPacer pacer(context, renderer, context.settings.transitionWaitType);
        TransitionStage stage{renderer.frameSurface(), old, renderer.workSurface(), area,
                              scaleTime ? scaledTransitionTime(time, level) : time, level,
                              context.settings.transitionWaitType, pacer, context.random};
        // Only while weather is falling does the stage get a way to compose the work picture
        // again; `area` is copied into it and the renderer is taken by reference.
        if (weatherFalling) stage.recompose = [&renderer, area] { renderer.composeWork(area); };
        routine(stage);
    }
    renderer.releaseFrame();
}

}  // namespace

// Wait type 2 or more gives 1000 ms for every type, and wait type 1 does so for the fade;
// otherwise, for example, type 12 gives 50, type 8 gives 100, type 20 gives 10, and types 29 to 32
// or unknown types give 1000.
int32_t defaultTransitionTime(int32_t type, int32_t waitType) {
    if (waitType >= 2 || (waitType == 1 && type == 2)) return 1000;
    if (type == 1 || (type >= 3 && type <= 6) || (type >= 11 && type <= 19)) return 50;
    if (type == 2 || (type >= 7 && type <= 10) || (type >= 21 && type <= 28)) return 100;
    if (type == 20) return 10;
    return 1000;
}

// Level 0 or below takes a quarter of the time, level 1 half and higher levels all of it; 50 ms at
// level 0 becomes 12, and 3 ms becomes 0, which is raised to 1 so the result is never zero.
int32_t scaledTransitionTime(int32_t time, int32_t level) {
    const int32_t shift = level <= 0 ? 2 : level == 1 ? 1 : 0;
    const int32_t scaled = static_cast<int32_t>(static_cast<uint32_t>(time) >> shift);
    return scaled == 0 ? 1 : scaled;
}

void runTransition(script::ScriptContext& context, int32_t type, int32_t time, std::optional<Rect> clip) {
    // The forced transition is taken before the skip check, so it is used up even when the script
    // is fast-forwarded; it replaces the request with type 1 at its default time over the whole
    // frame.
    if (rendererOf(context).takeForcedTransition()) {
        type = 1;
        time = -1;
        clip.reset();
    }
    if (context.skipping()) return showWithoutTransition(context);
    if (time < 0) time = defaultTransitionTime(type, context.settings.transitionWaitType);
    runHeld(context, clip, time, true, routineOf(type));
}

void runRuleTransition(script::ScriptContext& context, int32_t mode, const Surface& rule, int32_t time,
                       std::optional<Rect> clip) {
    // Other modes do nothing at all, not even holding the frame; the time here is used as given,
    // with no default and no scaling.
    if (mode != 1 && mode != 2) return;
    if (context.skipping()) return showWithoutTransition(context);
    runHeld(context, clip, time, false, [&rule, mode](TransitionStage& s) { ruleTransition(s, rule, mode); });
}

}  // namespace qeli::graphics
