// What the history view shows on each turn: the pages drawn in the history window or the text
// windows, their voice icons, and the selector's areas (keys, wheel, buttons, scroll bar, indication
// areas, voice icons).
#include <algorithm>

#include "files/engine_settings.h"
#include "graphics/command_support.h"
#include "interaction/history_view_session.h"
#include "interaction/interaction.h"
#include "script/script_context.h"
#include "text/layer_text.h"
#include "text/text_services.h"

namespace qeli::interaction {

namespace id = history_id;

namespace {

// The history view's own keys: previous page (and up), next page (and down), page back, page forward.
constexpr int32_t kPreviousKeys[] = {37, 38};
constexpr int32_t kNextKeys[] = {39, 40};
constexpr int32_t kPageBackKeys[] = {33};
constexpr int32_t kPageForwardKeys[] = {34};

// The row just below the sprite. It is summed in 64 bits and then passed through text::wrapped, so
// a large y plus height does not overflow first.
int32_t bottomOf(const graphics::Sprite& s) { return text::wrapped(int64_t{s.y} + s.height); }

}  // namespace

// The colour is the text windows' history colour 0 for an unvoiced page and 1 for a voiced one.
// The font effect and margins come from the engine settings.
PageLook HistoryViewSession::lookOf(const HistoryPage& page) const {
    const text::TextWindows& windows = text::windowsOf(m_c);
    return {windows.historyColours[page.voiceNames.empty() ? 0 : 1], m_c.settings.historyFontEffect,
            m_c.settings.historyLineMargin, m_c.settings.historyRowsMargin};
}

// Pages laid out upwards from the newest until the window's height is filled.
int32_t HistoryViewSession::firstPageFillingWindow() {
    // Each page is drawn at 0,0 only to learn its height, and its sprites are removed straight
    // away.
    graphics::LayerLock lock(graphics::layerLock(m_c));
    int32_t first = std::max(newest(), 0), filled = 0;
    for (int32_t i = newest(); i >= 0; --i) {
        const HistoryPage& page = m_h.ring.page(size_t(i));
        DrawnPage drawn = drawPageAt(text::fontsOf(m_c), m_display, page, 0, 0, lookOf(page));
        for (graphics::Sprite* s : drawn.sprites) m_display.removeSprite(s);
        filled += drawn.height;
        // The newest page always counts, even when it is taller than the area; an older page that
        // overflows stops the walk. For example, in an area 300 high with pages 120 high: 120 and
        // 240 fit, 360 breaks, so the second newest page comes first.
        if (filled > m_area.bottom - m_area.top && i != newest()) break;
        first = i;
    }
    return first;
}

// Each sprite is removed from the layer recorded with it, because in the text windows one page
// spans several layers.
void HistoryViewSession::clearDrawn() {
    graphics::LayerLock lock(graphics::layerLock(m_c));
    for (auto [layer, sprite] : m_drawn) layer->removeSprite(sprite);
    m_drawn.clear();
}

void HistoryViewSession::draw() {
    clearDrawn();
    m_icons.clear();
    // With no page, nothing is drawn and no icon is noted.
    if (newest() < 0) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    if (m_historyWindow) drawInWindow();
    else drawOnTextWindows();
}

// Pages from the current one down, until the window is full; what falls outside is hidden.
void HistoryViewSession::drawInWindow() {
    const bool completeOnly = m_c.settings.historyStringVisibleCompleteOnly;
    int32_t top = m_area.top;
    // The loop stops after the newest page, or once a page's top reaches the area's bottom. A page
    // that starts inside the area may run below it.
    for (int32_t i = m_current; i <= newest() && top < m_area.bottom; ++i) {
        const HistoryPage& page = m_h.ring.page(size_t(i));
        DrawnPage drawn = drawPageAt(text::fontsOf(m_c), m_display, page, m_area.left, top, lookOf(page));
        // A page is cut when any of its sprites ends below the area. With the complete-only
        // setting a cut page is hidden whole and gets no icon; otherwise only the sprites past the
        // bottom are hidden. Hidden sprites still go into m_drawn so that clearDrawn removes them.
        const bool cut = std::ranges::any_of(drawn.sprites, [&](auto* s) { return bottomOf(*s) > m_area.bottom; });
        for (graphics::Sprite* s : drawn.sprites) {
            if ((completeOnly && cut) || bottomOf(*s) > m_area.bottom) s->visible = false;
            m_drawn.emplace_back(&m_display, s);
        }
        if (!(completeOnly && cut)) noteIcon(i, drawn, m_area.left, top);
        // The next page starts right below this page's drawn height.
        top = text::wrapped(int64_t{top} + drawn.height);
    }
}

// The current page on the windows it came from; the icon goes by the display window's text.
void HistoryViewSession::drawOnTextWindows() {
    // m_current lies within 0..newest() here, because draw returns first on an empty ring.
    const HistoryPage& page = m_h.ring.page(size_t(m_current));
    graphics::LayerSet& set = *graphics::layersOf(m_c);
    DrawnPage drawn;
    for (graphics::Sprite* s : drawPageOnWindows(text::fontsOf(m_c), set, page, lookOf(page))) {
        m_drawn.emplace_back(s->owner, s);
        // Sprites on other windows are only tracked for removal; the icon is measured from the
        // display window's sprites alone.
        if (s->owner != &m_display) continue;
        const int32_t right = text::wrapped(int64_t{s->x} + s->width) - m_area.left;
        // The first line is the row of the first display sprite. Right edges are measured from the
        // area's left, and the bottom from its top.
        if (drawn.sprites.empty() || s->y == drawn.sprites.front()->y)
            drawn.firstLineRight = std::max(drawn.firstLineRight, right);
        drawn.lastRight = right;
        drawn.textBottom = std::max(drawn.textBottom, bottomOf(*s) - m_area.top);
        drawn.sprites.push_back(s);
    }
    noteIcon(m_current, drawn, m_area.left, m_area.top);
}

// Nothing is noted for an unvoiced page, a missing icon layer, or a normal cell with no entry.
void HistoryViewSession::noteIcon(int32_t index, const DrawnPage& drawn, int32_t left, int32_t top) {
    const HistorySettings& s = m_h.settings;
    graphics::Layer* images = graphics::findLayer(m_c, s.iconLayer);
    if (m_h.ring.page(size_t(index)).voiceNames.empty() || !images) return;
    const auto cells = images->graphic.cellTable().character(s.iconNormalCell);
    if (cells.empty()) return;
    // The icon's width and height are words 2 and 3 of the normal cell's first entry. iconPosition
    // places the icon from the text's bottom, first-line right and last right edges, relative to
    // the page's origin.
    IconPlacement placement{m_c.settings.historySoundIconPositionType, m_c.settings.historySoundIconX,
                            m_c.settings.historySoundIconY, cells[0].words[2], cells[0].words[3],
                            m_area.right - m_area.left, drawn.textBottom, drawn.firstLineRight, drawn.lastRight};
    const IconPoint at = iconPosition(placement);
    // Adding the page's origin, wrapped as before, turns the point into display-layer coordinates.
    m_icons.push_back({index, {text::wrapped(int64_t{left} + at.x), text::wrapped(int64_t{top} + at.y)},
                       placement.iconWidth, placement.iconHeight});
}

// ---- the selector ----

void HistoryViewSession::buildAreas(Selector& selector, AreaBuilder& builder) {
    const ClickAreas& areas = m_in.clickAreas;
    // When the exit button is disabled, a close area covering the whole coordinate range is added
    // first, so a click anywhere closes the view.
    if (!areas[SystemArea::HistoryExit].enabled) {
        constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
        selector.setRectangle(selector.addArea(id::kClose), {kMin, kMin, kMax, kMax});
    }
    // Window erase uses its configured keys without repeats. The view's own keys accept
    // auto-repeated key-downs, so holding one keeps scrolling.
    selector.setKeyList(selector.addArea(id::kWindowErase), m_in.keys.windowErase.codes(), false);
    selector.setKeyList(selector.addArea(id::kPrevious), kPreviousKeys, true);
    selector.setKeyList(selector.addArea(id::kNext), kNextKeys, true);
    selector.setKeyList(selector.addArea(id::kPageBack), kPageBackKeys, true);
    selector.setKeyList(selector.addArea(id::kPageForward), kPageForwardKeys, true);
    selector.setButton(selector.addArea(id::kWheelForward), area_button::kWheelForward);
    selector.setButton(selector.addArea(id::kWheelBackward), area_button::kWheelBackward);
    // A right click closes the view through act's default case and plays the history right-click
    // select sound.
    HitArea& right = selector.addArea(id::kRightClick);
    selector.setButton(right, area_button::kRight);
    right.selectSound = areas[SystemArea::HistoryMouseR].selectSound;
    buildButtons(selector, builder);
    // Indication ids advance for every user area flagged for the history, so an all-zero rectangle
    // builds nothing but still uses up its id.
    int32_t indication = id::kFirstIndication;
    for (const UserArea& user : areas.user) {
        if (!(user.flags & user_area_flag::kHistoryIndication)) continue;
        if (!user.area.rect.allZero()) builder.build(indication, user.area, user.script.empty());
        ++indication;
    }
    buildIcons(builder);
}

// The buttons of the view; those that would lead nowhere from this page are disabled.
void HistoryViewSession::buildButtons(Selector& selector, AreaBuilder& builder) {
    const ClickAreas& areas = m_in.clickAreas;
    // In the text windows, next, page forward and newest are always disabled. In the history
    // window they are disabled at the newest page.
    const bool atOldest = m_current <= 0;
    const bool atNewest = !m_historyWindow || m_current >= newest();
    const struct {
        int32_t id;
        SystemArea definition;
        bool disabled;
    } buttons[] = {
        {id::kPrevious, SystemArea::HistoryPrev, atOldest},     {id::kNext, SystemArea::HistoryNext, atNewest},
        {id::kExit, SystemArea::HistoryExit, false},            {id::kPageBack, SystemArea::HistoryPagePrev, atOldest},
        {id::kPageForward, SystemArea::HistoryPageNext, atNewest}, {id::kOldest, SystemArea::HistoryHead, atOldest},
        {id::kNewest, SystemArea::HistoryLast, atNewest},
    };
    // Areas the builder did not make come back null and are skipped.
    for (const auto& b : buttons)
        if (HitArea* area = builder.build(b.id, areas[b.definition])) area->disabled = b.disabled;
    for (auto [barId, definition] : {std::pair{id::kScrollBarH, SystemArea::HistoryScrollBarH},
                                     std::pair{id::kScrollBarV, SystemArea::HistoryScrollBarV}}) {
        HitArea* bar = builder.build(barId, areas[definition]);
        if (!bar) continue;
        // While the button is still held, the next polling wait selects the bar at once, so a drag
        // continues turn after turn.
        bar->acceptHeld = true;
        if (barId == id::kScrollBarV) placeThumb(bar);
    }
    // The highlight is updated only after every disabled flag has been set.
    selector.updateHighlight();
}

// The thumb's pictures stand where the current page puts them, or where a drag left them.
void HistoryViewSession::placeThumb(HitArea* bar) {
    // Without a normal picture the bar has no thumb to move.
    const AreaDefinition& d = m_in.clickAreas[SystemArea::HistoryScrollBarV];
    if (!bar->normalImage) return;
    const ThumbTrack track{d.rect.top, d.rect.bottom, bar->normalImage->height};
    // The previous centre is passed along so that a centre left by a drag can stand. Each
    // picture's top is that centre less half the thumb's height.
    m_thumbCentre = thumbCentre(track, m_thumbCentre, m_current, std::max(newest(), 0));
    graphics::LayerLock lock(graphics::layerLock(m_c));
    for (graphics::Sprite* image : {bar->normalImage, bar->focusedImage, bar->disabledImage})
        if (image) image->y = m_thumbCentre - track.halfHeight();
}

void HistoryViewSession::buildIcons(AreaBuilder& builder) {
    const HistorySettings& s = m_h.settings;
    // Each noted icon becomes an area on the display layer with inclusive bounds: a 24-wide icon
    // at x 100 spans 100 to 123. Its id is kFirstVoiceIcon plus the page index, which act decodes
    // back into the page.
    for (const Icon& icon : m_icons) {
        AreaDefinition d;
        d.enabled = true;
        d.layer = m_display.number;
        d.rect = {icon.at.x, icon.at.y, icon.at.x + icon.width - 1, icon.at.y + icon.height - 1};
        d.imageLayer = s.iconLayer;
        d.imageX = icon.at.x;
        d.imageY = icon.at.y;
        d.normalCell = s.iconNormalCell;
        d.focusedCell = s.iconFocusedCell;
        builder.build(id::kFirstVoiceIcon + icon.page, d);
    }
}

}  // namespace qeli::interaction
