// One opening of the history view: the display layer and its area, the page shown, what was drawn
// for it, the selector built for each turn from the view's keys, buttons, scroll bar and voice icons,
// and the voice replayed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/layer_set.h"
#include "interaction/area_builder.h"
#include "interaction/history.h"
#include "interaction/history_geometry.h"
#include "interaction/history_page_drawing.h"
#include "interaction/history_replay.h"
#include "interaction/selector.h"

namespace qeli::interaction {

class Interaction;

// The view's ids: what each area of its selector returns.
namespace history_id {
inline constexpr int32_t kClose = 0, kWindowErase = 1, kPrevious = 2, kNext = 3, kWheelForward = 4,
                         kWheelBackward = 5, kExit = 6, kRightClick = 7, kPageBack = 8, kPageForward = 9,
                         kOldest = 10, kNewest = 11, kScrollBarH = 12, kScrollBarV = 13, kFirstIndication = 14,
                         kFirstVoiceIcon = 10000;
}

class HistoryViewSession {
public:
    // `display`: the history window, else the current text window.
    HistoryViewSession(script::ScriptContext& context, Interaction& interaction, graphics::Layer& display,
                       bool historyWindow);
    ~HistoryViewSession();
    HistoryViewSession(const HistoryViewSession&) = delete;
    HistoryViewSession& operator=(const HistoryViewSession&) = delete;

    void run();

private:
    int32_t newest() const { return int32_t(m_h.ring.pageCount()) - 1; }
    PageLook lookOf(const HistoryPage& page) const;
    int32_t firstPageFillingWindow();
    // Draws the current page (or pages) and notes where their voice icons go.
    void draw();
    void drawInWindow();
    void drawOnTextWindows();
    void noteIcon(int32_t index, const DrawnPage& drawn, int32_t left, int32_t top);
    void clearDrawn();
    void buildAreas(Selector& selector, AreaBuilder& builder);
    void buildButtons(Selector& selector, AreaBuilder& builder);
    void buildIcons(AreaBuilder& builder);
    void placeThumb(HitArea* thumb);
    // Acts on a result; false when the view closes.
    bool act(int32_t result, Selector& selector);
    void dragThumb(Selector& selector);

    script::ScriptContext& m_c;
    Interaction& m_in;
    History& m_h;
    graphics::Layer& m_display;
    const bool m_historyWindow;
    // Where pages are drawn in the display layer (its coordinates).
    graphics::Rect m_area;
    int32_t m_current = 0;
    int32_t m_thumbCentre = INT32_MIN;
    // A drag of a scroll bar while the left button is still held: the next turn polls.
    bool m_dragging = false;
    std::vector<std::pair<graphics::Layer*, graphics::Sprite*>> m_drawn;
    struct Icon {
        int32_t page = 0;
        IconPoint at;  // display layer coordinates
        int32_t width = 0, height = 0;
    };
    std::vector<Icon> m_icons;
    VoiceReplay m_replay;
};

}  // namespace qeli::interaction
