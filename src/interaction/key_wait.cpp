#include "interaction/key_wait.h"

#include <vector>

#include "graphics/command_support.h"
#include "graphics/renderer.h"
#include "interaction/interaction.h"
#include "interaction/key_wait_icon.h"
#include "interaction/key_wait_session.h"
#include "interaction/mode_icons.h"
#include "script/script_context.h"
#include "sound/key_wait_voices.h"
#include "text/text_services.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace {

// Layers of the show list that are hidden are shown, layers of the hide list that are visible are
// hidden, for the wait's duration; the ones changed are remembered to be put back.
std::vector<graphics::Layer*> applyShowHideLists(script::ScriptContext& c, const KeyWaitSettings& settings) {
    std::vector<graphics::Layer*> changed;
    if (!graphics::layersOf(c)) return changed;
    graphics::LayerLock lock(graphics::layerLock(c));
    auto apply = [&](const std::vector<int32_t>& list, bool show) {
        for (int32_t number : list) {
            graphics::Layer* layer = graphics::findLayer(c, number);
            if (!layer || layer->visible == show) continue;
            layer->setVisible(show);
            changed.push_back(layer);
        }
    };
    apply(settings.showList, true);
    apply(settings.hideList, false);
    return changed;
}

void undoShowHideLists(script::ScriptContext& c, const std::vector<graphics::Layer*>& changed) {
    if (changed.empty()) return;
    graphics::LayerLock lock(graphics::layerLock(c));
    for (graphics::Layer* layer : changed) layer->setVisible(!layer->visible);
}

void drawNow(script::ScriptContext& c) {
    if (c.services.renderer) c.services.renderer->drawNow();
}

void showPicture(script::ScriptContext& c) {
    if (!c.services.renderer) return;
    c.services.renderer->drawNow();
    c.services.renderer->pictureShown();
}

void endKeyWait(script::ScriptContext& c, Interaction& in) {
    in.resynchroniseInput(c);
    if (c.services.textWindows) text::windowsOf(c).characterWaitTotal = 0;
}

}  // namespace

void keyWait(script::ScriptContext& c, Interaction& in, bool untilVoiceEnds) {
    // A click or Decide press during skipping ends skip and already-skip mode.
    const bool clicked = in.input.decidePresses != in.synchronised.decidePresses ||
                         in.input.leftPresses != in.synchronised.leftPresses;
    if (clicked && in.skipping(c)) {
        in.modes.skip = 0;
        in.modes.alreadySkip = 0;
    }
    in.synchronised.decidePresses = in.input.decidePresses.load();
    in.synchronised.leftPresses = in.input.leftPresses.load();
    sound::noteKeyWait(c);
    if (in.skipping(c)) {
        // Skipped pages are drawn but not shown as a picture the player looked at.
        drawNow(c);
        sound::stopVoicesAtKeyWaitEnd(c);
        return endKeyWait(c, in);
    }
    synchroniseModeIcons(c);
    setModeIconShown(c, ModeIcon::AlreadyRead, c.alreadyRead);
    const std::vector<graphics::Layer*> changed = applyShowHideLists(c, in.keyWait);
    // A script started from the wait may keep the sounds that key input stops.
    bool keepSounds = false;
    if (in.modes.skip || (in.modes.alreadySkip && c.alreadyRead)) {
        drawNow(c);
    } else {
        KeyWaitIcon icon(c);
        icon.show();
        showPicture(c);
        KeyWaitSession session(c, in, untilVoiceEnds, &icon);
        session.run();
        keepSounds = session.keepsSounds();
    }
    undoShowHideLists(c, changed);
    if (!keepSounds) sound::stopVoicesAtKeyWaitEnd(c);
    hideModeIcon(c, ModeIcon::AlreadyRead);
    drawNow(c);
    endKeyWait(c, in);
}

}  // namespace qeli::interaction
