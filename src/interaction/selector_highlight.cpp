// How a selector shows its areas: each area's normal, focused or disabled picture after a change of
// focus, the Hover areas' pictures where the mouse points, their sounds, and the hand cursor.
#include <algorithm>
#include <limits>
#include <mutex>

#include "files/engine_settings.h"
#include "graphics/layer.h"
#include "graphics/renderer.h"
#include "interaction/selector.h"
#include "platform/cursor.h"
#include "script/script_context.h"
#include "sound/sound_manager.h"

namespace qeli::interaction {

namespace {

// This caps how many focus one-shots a single updateHighlight call queues.
constexpr size_t kMaxQueuedSounds = 10;

// True when the picture changed. A picture made visible starts its animation from its first cell.
bool show(graphics::Sprite* sprite, bool visible) {
    // A null sprite, or one already in the wanted state, causes no work and no invalidate.
    if (!sprite || sprite->visible == visible) return false;
    if (visible && !sprite->cells.empty())
        sprite->setCells(sprite->sourceSurface, sprite->x, sprite->y, sprite->playMode, true, sprite->cells);
    sprite->visible = visible;
    // This marks the owning layer for redraw. A sprite that is not on a layer is only flagged.
    if (sprite->owner) sprite->owner->invalidate();
    return true;
}

bool showOnly(HitArea& area, graphics::Sprite* shown) {
    bool changed = false;
    for (graphics::Sprite* sprite : {area.normalImage, area.focusedImage, area.disabledImage})
        if (sprite != shown) changed |= show(sprite, false);
    // show runs before the || so it is never short-circuited. The result is true if any of the
    // three pictures changed.
    return show(shown, true) || changed;
}

// The layer lock when the engine draws; a selector of a script engine on its own shows nothing.
std::unique_lock<std::recursive_mutex> layerGuard(script::ScriptContext& c) {
    // An empty unique_lock owns nothing, so callers run unlocked when there is no renderer.
    if (!c.services.renderer) return {};
    return std::unique_lock(c.services.renderer->lock());
}

void present(script::ScriptContext& c) {
    if (c.services.renderer) c.services.renderer->drawNow();
}

}  // namespace

void Selector::updateHighlight() {
    // quiet holds only during a wait's first highlight, while m_starting is set.
    const bool quiet = m_starting && quietInitialFocus;
    std::vector<int32_t> oneShots, stops;
    {
        auto lock = layerGuard(m_c);
        const HitArea* previous = nullptr;
        // previous tracks the area just before this one in id order. A Companion area counts as
        // focused when that preceding area has the focus.
        for (const auto& owned : m_areas) {
            HitArea& area = *owned;
            const HitArea* before = previous;
            previous = &area;
            // Hover areas are skipped here, because hoverUpdate alone drives their pictures.
            if (area.kind == AreaKind::Hover) continue;
            const bool focused =
                m_focus && (&area == m_focus || (area.kind == AreaKind::Companion && before == m_focus));
            if (focused) {
                showOnly(area, area.focusedImage);
                area.state = HighlightState::Focused;
                // Held focus sounds are started below rather than queued here. One-shots beyond
                // the cap are dropped.
                if (!area.holdFocusSound && !quiet && oneShots.size() < kMaxQueuedSounds)
                    oneShots.push_back(area.focusSound);
                continue;
            }
            showOnly(area, area.disabled ? area.disabledImage : area.normalImage);
            area.state = area.disabled ? HighlightState::Disabled : HighlightState::Normal;
            // Each unfocused area's held focus sound is collected to be stopped.
            if (area.holdFocusSound) stops.push_back(area.focusSound);
        }
    }
    // Sounds are looked up and played only after the layer lock is released. The queued one-shots
    // play after the frame is drawn.
    sound::SoundManager* sounds = m_c.services.sound;
    if (sounds) {
        auto guard = sounds->guard();
        for (int32_t number : stops)
            if (sound::SoundObject* s = sounds->find(number); s && s->playing) sounds->stop(*s);
        // The held focus sound starts only if it is not already playing, so refocusing the same
        // area does not restart it.
        if (m_focus && m_focus->holdFocusSound && !quiet)
            if (sound::SoundObject* s = sounds->find(m_focus->focusSound); s && !s->playing) sounds->play(*s);
    }
    present(m_c);
    for (int32_t number : oneShots) playOneShot(number);
}

void Selector::playOneShot(int32_t number) {
    sound::SoundManager* sounds = m_c.services.sound;
    if (!sounds || number == kNoSound) return;
    auto guard = sounds->guard();
    if (const sound::SoundObject* s = sounds->find(number)) sounds->playOneShotCopy(*s);
}

void Selector::hoverUpdate(script::GamePoint at) {
    bool changed = false;
    std::vector<int32_t> entered;
    {
        auto lock = layerGuard(m_c);
        for (const auto& owned : m_areas) {
            HitArea& area = *owned;
            if (area.kind != AreaKind::Hover) continue;
            const bool inside = area.rect.contains(at.x, at.y);
            // Entering a Hover area plays its focus sound every time. Leaving plays nothing.
            if (inside && area.state != HighlightState::Focused) {
                // A bitwise | is used so both hides run, even after the first one reports a
                // change.
                changed |= show(area.normalImage, false) | show(area.disabledImage, false);
                changed |= show(area.focusedImage, true);
                entered.push_back(area.focusSound);
                area.state = HighlightState::Focused;
            } else if (!inside && area.state != HighlightState::Normal) {
                changed |= show(area.normalImage, true) | show(area.disabledImage, true);
                changed |= show(area.focusedImage, false);
                area.state = HighlightState::Normal;
            }
        }
    }
    if (sound::SoundManager* sounds = m_c.services.sound) {
        auto guard = sounds->guard();
        for (int32_t number : entered)
            if (sound::SoundObject* s = sounds->find(number)) sounds->play(*s);
    }
    // The screen is drawn only when some picture changed.
    if (changed) present(m_c);
}

// Hover areas follow a focus that keys moved: they are asked about the focus's centre when the
// mouse is elsewhere.
void Selector::hoverUpdateAfterInput() {
    script::GamePoint at = m_cursor;
    // Example: a focus rectangle of left 100, right 300, top 50, bottom 90, with the mouse outside
    // it, gives the point (200, 70). Areas with negative ids keep the real cursor point.
    if (m_c.settings.selectIsCenterIndicateOn && m_focus && m_focus->id >= 0 &&
        !m_focus->rect.contains(at.x, at.y)) {
        // The key wait's click-anywhere area spans the whole 32-bit range.
        const AreaRect& r = m_focus->rect;
        // This is computed in 64 bits. With left at -2147483648 and right at 2147483647, a 32-bit
        // difference would overflow, while this gives -1.
        at.x = static_cast<int32_t>(int64_t{r.left} + (int64_t{r.right} - r.left) / 2);
        at.y = static_cast<int32_t>(int64_t{r.top} + (int64_t{r.bottom} - r.top) / 2);
    }
    hoverUpdate(at);
}

void Selector::restartFocusedImage() {
    auto lock = layerGuard(m_c);
    // The picture is hidden first so that show sees a change and rewinds the animation. wait()
    // calls this only when a focus exists.
    if (m_focus->focusedImage) m_focus->focusedImage->visible = false;
    show(m_focus->focusedImage, true);
}

void Selector::showCursorFor(const HitArea* area) {
    const files::EngineSettings& settings = m_c.settings;
    // With no select cursor configured, the cursor is never changed.
    if (!settings.selectCursor) return;
    // The hand cursor appears only over areas that ask for it. Passing null, as select does,
    // restores the normal cursor.
    platform::setCursor(area && area->handCursor ? settings.selectCursor : settings.normalCursor);
}

}  // namespace qeli::interaction
