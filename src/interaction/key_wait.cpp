#include "interaction/key_wait.h"

#include <algorithm>
#include <vector>

#include "graphics/command_support.h"
#include "graphics/renderer.h"
#include "interaction/interaction.h"
#include "platform/clock.h"
#include "script/script_context.h"
#include "script/wait.h"
#include "sound/key_wait_voices.h"
#include "text/message_commands.h"
#include "text/text_services.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace {

namespace fn = key_wait_function;


// What ended one turn of the wait loop.
enum class Choice { None, Advance, WindowErase, KeyInSkip, Aborted };

// The input counts at the start of a turn: a selection is input counted since.
struct TurnStart {
    uint32_t decide, left, erase, hideRequests, wheelBackward, aborts;
};

TurnStart turnStart(const Interaction& in) {
    return {in.input.decidePresses,          in.input.leftPresses,        in.input.windowErasePresses,
            in.input.hideTextWindowRequests, in.input.wheelBackwardTurns, in.input.abortNotices};
}

Choice choiceSince(const script::ScriptContext& c, const Interaction& in, const TurnStart& start) {
    const int32_t mask = in.keyWait.functionMask;
    // A click anywhere, a Decide key or the wheel turned backward.
    if (in.input.decidePresses != start.decide || in.input.leftPresses != start.left ||
        in.input.wheelBackwardTurns != start.wheelBackward)
        return Choice::Advance;
    if (mask & fn::kWindowErase) {
        if (in.input.hideTextWindowRequests != start.hideRequests) return Choice::WindowErase;
        if ((mask & fn::kWindowEraseKeys) && in.input.windowErasePresses != start.erase) return Choice::WindowErase;
    }
    // Holding a KeyInSkip key passes the wait only where the script lets text be skipped.
    const script::ScriptRecord* record = c.top();
    if (record && record->skipLevel != 0 && in.keyInSkipHeld()) return Choice::KeyInSkip;
    // A Skip key or the menu switched a mode, which ends any running wait.
    if (in.input.abortNotices != start.aborts) return Choice::Aborted;
    return Choice::None;
}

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

void showPicture(script::ScriptContext& c) {
    if (!c.services.renderer) return;
    c.services.renderer->drawNow();
    c.services.renderer->pictureShown();
}

// Auto mode: the auto speed plus what the text shown since the last key wait added.
std::optional<uint32_t> autoWaitMs(script::ScriptContext& c, const Interaction& in) {
    if (!in.modes.autoMode) return std::nullopt;
    if (!c.services.textWindows) return 0;
    const text::TextWindows& windows = text::windowsOf(c);
    return uint32_t(std::max<int64_t>(0, int64_t{windows.autoSpeed} + windows.characterWaitTotal));
}

class WaitLoop {
public:
    WaitLoop(script::ScriptContext& c, Interaction& in, bool untilVoiceEnds)
        : m_c(c), m_in(in), m_autoWait(autoWaitMs(c, in)), m_voice(c, untilVoiceEnds) {}

    void run() {
        const uint32_t started = platform::nowMs();
        bool again = true;
        while (again) {
            again = false;
            const TurnStart start = turnStart(m_in);
            auto rule = script::WaitRule::until([&] { return choiceSince(m_c, m_in, start) != Choice::None; });
            rule.endOnSkipping = false;
            rule.startMs = platform::nowMs();
            const auto limit = m_voice.nextTurn(m_in.modes.autoMode ? m_autoWait : std::nullopt);
            if (limit) {
                rule.timeoutMs = *limit;
            } else if (m_in.autoplayDelayMs) {
                const uint32_t elapsed = platform::nowMs() - started;
                rule.timeoutMs = elapsed < *m_in.autoplayDelayMs ? *m_in.autoplayDelayMs - elapsed : 0;
            }
            const script::WaitEnd end = script::waitFor(m_c, rule);
            if (end == script::WaitEnd::Interrupted || m_c.run.interrupted()) return;
            if (end == script::WaitEnd::Elapsed) {
                if (limit) {
                    again = m_voice.voiceKeptWaiting();
                    continue;
                }
                // Autoplay: the player pressed Decide.
                m_in.countDecidePress();
            }
            again = act(choiceSince(m_c, m_in, start));
            if (m_c.run.interrupted()) return;
        }
    }

private:
    // Acts on a selection; true when the wait goes on.
    bool act(Choice choice) {
        // The window's abort notice ended the wait; it is no selection.
        if (choice == Choice::Aborted) return false;
        // A click drops the selection and ends auto mode, whatever was selected.
        if (m_in.modes.autoCancelByClick && m_in.modes.autoMode) {
            m_in.modes.autoMode = 0;
            m_autoWait.reset();
            return true;
        }
        if (m_in.modes.alreadySkipCancelByClick) m_in.modes.alreadySkip = 0;
        if (m_in.modes.skipCancelByClick) m_in.modes.skip = 0;
        if (choice != Choice::WindowErase) return false;
        if (m_in.modes.autoMode) {
            m_in.modes.autoMode = 0;
        } else if (m_c.services.textWindows && m_c.services.renderer) {
            text::windowErasePause(m_c);
        }
        return true;
    }

    script::ScriptContext& m_c;
    Interaction& m_in;
    std::optional<uint32_t> m_autoWait;
    sound::VoiceWatch m_voice;
};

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
        if (c.services.renderer) c.services.renderer->drawNow();
        sound::stopVoicesAtKeyWaitEnd(c);
        return endKeyWait(c, in);
    }
    const std::vector<graphics::Layer*> changed = applyShowHideLists(c, in.keyWait);
    if (!(in.modes.skip || (in.modes.alreadySkip && c.alreadyRead))) {
        showPicture(c);
        WaitLoop(c, in, untilVoiceEnds).run();
    }
    undoShowHideLists(c, changed);
    if (!changed.empty() && c.services.renderer) c.services.renderer->drawNow();
    sound::stopVoicesAtKeyWaitEnd(c);
    endKeyWait(c, in);
}

}  // namespace qeli::interaction
