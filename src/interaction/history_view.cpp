// Opening and closing the history view, its wait loop and what each of its results does.
#include "interaction/history_view.h"

#include <algorithm>

#include "files/engine_settings.h"
#include "graphics/command_support.h"
#include "graphics/renderer.h"
#include "interaction/history_aside.h"
#include "interaction/history_view_session.h"
#include "interaction/interaction.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "script/script_context.h"
#include "script/wait.h"
#include "sound/sound_manager.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_services.h"

namespace qeli::interaction {

namespace id = history_id;

namespace {

// While a scroll bar is dragged the view looks at the held button again after this long.
constexpr uint32_t kDragPollMs = 16;

// The rectangle pages are drawn in is the layer's text rectangle when it has one, else the whole
// graphic from 0,0.
graphics::Rect areaOf(graphics::Layer& layer) {
    const text::LayerText& text = text::textOf(layer);
    if (text.hasRect()) return text.rect;
    return {0, 0, layer.graphic.width(), layer.graphic.height()};
}

}  // namespace

HistoryViewSession::HistoryViewSession(script::ScriptContext& c, Interaction& in, graphics::Layer& display,
                                       bool historyWindow)
    : m_c(c),
      m_in(in),
      m_h(in.history),
      m_display(display),
      m_historyWindow(historyWindow),
      m_area(areaOf(display)),
      m_replay(c.services.sound, in.history.settings.replaySound) {}

// However run returns, interruption included, the replay is stopped before the drawn sprites are
// removed.
HistoryViewSession::~HistoryViewSession() {
    m_replay.stop();
    clearDrawn();
}

void HistoryViewSession::run() {
    // In the history window the view opens on the oldest page from which the newest still fits; in
    // the text windows it opens on the newest page. With no page, newest() is -1 and the max gives
    // 0.
    m_current = m_historyWindow ? firstPageFillingWindow() : std::max(newest(), 0);
    for (;;) {
        draw();
        Selector selector(m_c);
        AreaBuilder builder(m_c, selector);
        buildAreas(selector, builder);
        selector.clearFocusOnLeave = true;
        selector.quietInitialFocus = true;
        graphics::rendererOf(m_c).drawNow();
        graphics::rendererOf(m_c).pictureShown();
        std::optional<uint32_t> limit;
        // After the 16 ms pause the selector waits with a limit of 0. A timed-out wait only
        // redraws and rebuilds the next turn, so the thumb keeps following the cursor.
        if (m_dragging) {
            // Lets the player's input arrive before the held button is looked at again.
            script::waitFor(m_c, script::WaitRule::forTime(platform::nowMs(), kDragPollMs));
            limit = 0;
        }
        // This is cleared before every wait; only dragThumb sets it again, from whether the left
        // button is still down.
        m_dragging = false;
        const int32_t result = selector.wait(limit);
        // Interruption or a cancelled selector closes the view without acting on the result.
        if (m_c.run.interrupted() || selector.cancelled()) return;
        if (selector.waitStatus() == kWaitTimedOut) continue;
        if (!act(result, selector)) return;
    }
}

bool HistoryViewSession::act(int32_t result, Selector& selector) {
    const bool window = m_historyWindow;
    // Page keys and buttons move by the click areas' page size (at least 1) in the history window,
    // and by one page in the text windows.
    const int32_t pageStep = window ? std::max(m_in.clickAreas.historyPageSize, 1) : 1;
    int32_t move = 0;
    switch (result) {
    // Window erase never closes the view by itself. It pauses with the windows erased only when
    // the current text window is visible. The view then goes on unless the run was interrupted
    // meanwhile.
    case id::kWindowErase: {
        graphics::LayerSet* set = graphics::layersOf(m_c);
        graphics::Layer* current = set ? text::windowsOf(m_c).currentLayer(*set) : nullptr;
        if (current && current->visible) text::windowErasePause(m_c);
        return !m_c.run.interrupted();
    }
    case id::kPrevious:
    case id::kWheelForward: move = -1; break;
    case id::kNext:
    case id::kWheelBackward: move = 1; break;
    case id::kPageBack: move = -pageStep; break;
    case id::kPageForward: move = pageStep; break;
    // Oldest and newest are expressed as moves so that they pass through the same clamp below.
    case id::kOldest: move = -m_current; break;
    case id::kNewest: move = newest() - m_current; break;
    // The horizontal bar is accepted but moves nothing.
    case id::kScrollBarH: return true;
    case id::kScrollBarV: dragThumb(selector); return true;
    default:
        // Voice icon ids are kFirstVoiceIcon plus the page index. For example, 10003 replays page
        // 3 when at least 4 pages exist. Any other id falls through and closes the view.
        if (result >= id::kFirstVoiceIcon && result - id::kFirstVoiceIcon <= newest()) {
            m_replay.play(m_h.ring.page(size_t(result - id::kFirstVoiceIcon)).voiceNames);
            return true;
        }
        // Close, exit, right click, an indication area, a cancelled wait.
        return false;
    }
    // The target is summed in 64 bits so that a move from an extreme index cannot overflow. With
    // exit-to-next set, going past the newest page closes the view. Otherwise the index is clamped
    // to 0..newest: current 995 plus a page step of 10, with newest 998, gives 998.
    const int64_t target = int64_t{m_current} + move;
    if (m_h.settings.exitToNext && target > newest()) return false;
    m_current = int32_t(std::clamp<int64_t>(target, 0, std::max(newest(), 0)));
    return true;
}

// The thumb follows the cursor within its travel and picks the page that far down the history.
void HistoryViewSession::dragThumb(Selector& selector) {
    const AreaDefinition& bar = m_in.clickAreas[SystemArea::HistoryScrollBarV];
    graphics::Layer* layer = graphics::findLayer(m_c, bar.layer);
    auto found = std::ranges::find_if(selector.areas(), [](const auto& a) { return a->id == id::kScrollBarV; });
    if (!layer || found == selector.areas().end() || !(*found)->normalImage) return;
    const ThumbTrack track{bar.rect.top, bar.rect.bottom, (*found)->normalImage->height};
    // This is the cursor's y in the scroll bar layer's coordinates; without a game window host it
    // counts as 0.
    const int32_t y = m_c.services.window ? m_c.services.window->cursorPosition().y - graphics::truncatedPixel(layer->y) : 0;
    m_thumbCentre = thumbDragCentre(track, y);
    m_current = thumbIndexAt(track, y, std::max(newest(), 0));
    // The drag goes on only while the left button is held, which makes run poll on the next turn.
    m_dragging = m_in.input.leftDown;
}

namespace {

// Closing resynchronises the Decide and left-click copies, so that the clicks in the view neither
// end skipping nor advance the text afterwards.
void resynchronise(Interaction& in) {
    in.synchronised.decidePresses = in.input.decidePresses.load();
    in.synchronised.leftPresses = in.input.leftPresses.load();
}

// Returns the history window when its layer number is set and the layer exists, else the current
// text window. historyWindow reports which one was chosen.
graphics::Layer* displayLayer(script::ScriptContext& c, const History& h, bool& historyWindow) {
    graphics::LayerSet* set = graphics::layersOf(c);
    if (!set) return nullptr;
    graphics::Layer* window = h.settings.windowLayer >= 0 ? set->find(h.settings.windowLayer) : nullptr;
    historyWindow = window != nullptr;
    return window ? window : text::windowsOf(c).currentLayer(*set);
}

}  // namespace

void runHistoryView(script::ScriptContext& c, Interaction& in) {
    History& h = in.history;
    // Without a history window an empty ring leaves nothing to show, and without text window or
    // font services nothing can be drawn.
    if ((h.settings.windowLayer < 0 && h.ring.empty()) || !c.services.textWindows || !c.services.fonts) return;
    bool historyWindow = false;
    graphics::Layer* display = displayLayer(c, h, historyWindow);
    if (!display) return;
    // Saving is switched off while the view is open; the earlier setting is restored at the end.
    const uint8_t saveEnable = in.modes.saveEnable;
    in.modes.saveEnable = 0;
    script::GameWindowHost* host = c.services.window;
    // The popup menu is taken only when the settings ask for it and it is not already taken, so it
    // is given back only if it was taken here.
    const bool takeMenu = host && c.settings.popmenuDisableHistoryMode && !in.clickAreas.popupMenuTaken;
    if (takeMenu) host->takePopupMenu(true);
    {
        TextWindowsAside aside(c);
        {
            graphics::LayerLock lock(graphics::layerLock(c));
            display->setVisible(true);
        }
        // The session is a temporary. Its destructor stops the replay and removes its sprites
        // before resynchronise runs, and before the aside ends at the closing brace.
        HistoryViewSession(c, in, *display, historyWindow).run();
        resynchronise(in);
    }
    // Only a history window is hidden again here; a text window used as the display is left alone.
    if (historyWindow) {
        graphics::LayerLock lock(graphics::layerLock(c));
        display->setVisible(false);
    }
    graphics::rendererOf(c).drawNow();
    if (takeMenu) host->takePopupMenu(false);
    in.modes.saveEnable = saveEnable;
    h.closedAtMs = platform::nowMs();
}

void runHistoryViewOverPage(script::ScriptContext& c, Interaction& in) {
    History& h = in.history;
    // The page on screen is recorded first so that the view shows it as its newest page. Without
    // text window services an empty RecordedPage is handed to takeBack.
    const RecordedPage page = c.services.textWindows ? h.record(c, c.services.textWindows->group(), false, false)
                                                     : RecordedPage{};
    runHistoryView(c, in);
    h.takeBack(c, page);
}

}  // namespace qeli::interaction
