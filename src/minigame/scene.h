// What the minigame does with the engine around it: it sets the script's screen, effect level and
// reading modes aside for a layer set of its own, loads its pictures into layers, fades them in,
// moves them and waits, and gives everything back at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "graphics/layer.h"
#include "graphics/renderer.h"
#include "script/script_context.h"

namespace qeli::minigame {

// From construction to destruction the renderer draws an empty set of the minigame's own at effect
// level 1, with skipping and already-read skipping off; then the script's set, level and modes
// come back.
class Scene {
public:
    explicit Scene(script::ScriptContext& context);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    graphics::LayerSet& layers() { return *m_ownSet; }

private:
    script::ScriptContext& m_context;
    graphics::Renderer::ShownLayers m_scriptLayers;
    graphics::LayerSet* m_ownSet = nullptr;
    int32_t m_effectLevel;
    uint8_t m_skip, m_alreadySkip;
};

// A fresh layer `number` showing the graphic of that name (empty when it cannot be read).
graphics::Layer& loadLayer(graphics::LayerSet& set, int32_t number, const std::string& name, bool visible);
// The picture is frozen while `load` changes the layers, then shown with a 1000 ms fade.
void fadeIn(script::ScriptContext& context, const std::function<void()>& load);
// Moves the layer vertically to `y` in `ms` and waits until it is there or the run is interrupted.
void moveTo(script::ScriptContext& context, graphics::Layer& layer, int32_t y, int32_t ms);
// Waits for a click anywhere on the screen (under `--autoplay`, answered like a key wait).
void waitForClick(script::ScriptContext& context);
// Sleeps, ending early only when the run is interrupted.
void sleepFor(script::ScriptContext& context, uint32_t ms);

}  // namespace qeli::minigame
