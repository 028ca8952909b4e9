// What the graphic commands share: finding the running script's layers, the redraw after a change
// ("draw now"), the frame waits, and the polling wait of the commands that block.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "graphics/layer_set.h"
#include "graphics/renderer.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace qeli::graphics {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// The engine's renderer, which every engine that runs graphic commands has.
Renderer& rendererOf(ScriptContext& context);
std::recursive_mutex& layerLock(ScriptContext& context);
// The running script's layers; null before the first run.
LayerSet* layersOf(ScriptContext& context);
// The layer of that number in the running script's set; null when there is none.
Layer* findLayer(ScriptContext& context, int32_t number);

// Starts the layer scrolling at (vx, vy) pixels per millisecond towards (x, y), where it stops
// (state 1) or from where it wraps back (state 2); nothing when it is there already.
void scrollTowards(Layer& layer, double vx, double vy, int32_t x, int32_t y, int32_t state);

// Redraws at once, unless the script is being fast-forwarded and the game asked for no smooth
// drawing while skipping (`SkipDrawSmooth`).
void drawNowUnlessSkipping(ScriptContext& context);
// Waits for the next frame when the effect level is not 0.
void waitFrameAtEffectLevel(ScriptContext& context);

// The one wait, until `done` holds (looked at under the layer lock after every frame) or, when
// `interruptible`, the run is interrupted or fast-forwarded.
void waitUntil(ScriptContext& context, const std::function<bool()>& done, bool interruptible = true);

}  // namespace qeli::graphics
