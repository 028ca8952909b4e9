/*
 * Sets the engine's drawing, effect level and reading modes aside for the minigame while a Scene
 * lives, and provides helpers that load layers, fade, scroll and wait. The constructor saves what
 * it replaces into members, and the destructor writes each of them back. The helpers block the
 * script until their condition holds.
 */
#include "minigame/scene.h"

#include "graphics/command_support.h"
#include "graphics/transition.h"
#include "interaction/interaction.h"
#include "platform/clock.h"
#include "saved/preferences.h"
#include "script/wait.h"

namespace qeli::minigame {

Scene::Scene(script::ScriptContext& c) : m_context(c), m_effectLevel(c.preferences.effectLevel) {
    graphics::Renderer& renderer = graphics::rendererOf(c);
    // The script's picture stays on screen until the first fade takes it away.
    renderer.stopDrawing();
    auto own = renderer.makeLayerSet();
    m_ownSet = own.get();
    // The returned ShownLayers keep the script's set alive until the destructor exchanges it back,
    // while m_ownSet is a plain pointer into the set the renderer now holds.
    m_scriptLayers = renderer.exchangeLayers({std::move(own), {}});
    c.preferences.effectLevel = 1;
    interaction::PlayModes& modes = interaction::interactionOf(c).modes;
    // exchange(0) saves each mode and turns it off in one step, so the minigame runs with both
    // skips off.
    m_skip = modes.skip.exchange(0);
    m_alreadySkip = modes.alreadySkip.exchange(0);
}

Scene::~Scene() {
    interaction::PlayModes& modes = interaction::interactionOf(m_context).modes;
    modes.skip = m_skip;
    modes.alreadySkip = m_alreadySkip;
    m_context.preferences.effectLevel = m_effectLevel;
    // The minigame's set goes with the exchange's result.
    graphics::rendererOf(m_context).exchangeLayers(std::move(m_scriptLayers));
}

graphics::Layer& loadLayer(graphics::LayerSet& set, int32_t number, const std::string& name, bool visible) {
    graphics::Surface loaded = graphics::loadGraphicFiles(set.graphicLoader(), name, "");
    // The file is read before the lock is taken, so the lock is held only while the layer is
    // replaced; any layer already at that number is removed first.
    graphics::LayerLock lock(set.lock());
    set.remove(number);
    graphics::Layer& layer = set.create(number);
    layer.setGraphic(name, "", std::move(loaded));
    layer.setVisible(visible);
    return layer;
}

void fadeIn(script::ScriptContext& c, const std::function<void()>& load) {
    graphics::rendererOf(c).stopDrawing();
    load();
    graphics::runTransition(c, 2, 1000, std::nullopt);
}

void moveTo(script::ScriptContext& c, graphics::Layer& layer, int32_t y, int32_t ms) {
    {
        // The lock is scoped to setting up the scroll and is released before the wait, which polls
        // scrollState.
        graphics::LayerLock lock(layer.owner().lock());
        // The per-step speed is the distance divided by ms (at least 1), truncated; from y 0 to
        // 600 in 300 gives 2.
        graphics::scrollTowards(layer, 0, (y - layer.y) / std::max(ms, 1), static_cast<int32_t>(layer.x), y, 1);
    }
    graphics::waitUntil(c, [&layer] { return layer.scrollState == 0; });
}

void waitForClick(script::ScriptContext& c) {
    interaction::Interaction& in = interaction::interactionOf(c);
    // The press count is sampled first, and any change of it ends the wait.
    const uint32_t clicks = in.input.leftPresses;
    const uint32_t began = platform::nowMs();
    const std::optional<uint32_t> autoplay = in.autoplayDelayMs;
    script::WaitRule rule = script::WaitRule::until([&] {
        return in.input.leftPresses != clicks || (autoplay && platform::nowMs() - began >= *autoplay);
    });
    // With endOnSkipping off, a skip mode does not cut the wait short.
    rule.endOnSkipping = false;
    script::waitFor(c, rule);
}

void sleepFor(script::ScriptContext& c, uint32_t ms) {
    script::WaitRule rule = script::WaitRule::forTime(platform::nowMs(), ms);
    rule.endOnSkipping = false;
    script::waitFor(c, rule);
}

}  // namespace qeli::minigame
