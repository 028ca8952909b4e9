/*
 * Runs a selector's wait. Areas are kept sorted by id. A wait first checks the area under the
 * cursor and any mouse button already held, then adds itself as a window hook and blocks in
 * script::waitFor until drainQueue reports an end. The window thread only pushes messages into
 * m_queue under m_queueMutex and wakes the game thread. The game thread pops them one at a time,
 * and handle routes each to a message-area, key, move or button handler that may call select.
 * select and cancel both set m_signalled, which stops the drain and the wait. result() then reads
 * the selection or focus.
 */
#include "interaction/selector.h"

#include <algorithm>

#include "interaction/interaction.h"
#include "interaction/selector_lookup.h"
#include "platform/window_messages.h"
#include "script/script_context.h"
#include "platform/clock.h"
#include "script/wait.h"

namespace qeli::interaction {

namespace wm = platform::wm;

Selector::Selector(script::ScriptContext& context) : m_c(context) {}

Selector::~Selector() { release(); }

// ---- areas ----

HitArea& Selector::addArea(int32_t id) {
    // Example: with areas 1, 3 and 5, adding another 3 gives 1, 3, 3 (the new one), 5.
    auto at = std::find_if(m_areas.begin(), m_areas.end(), [id](const auto& area) { return area->id > id; });
    auto area = std::make_unique<HitArea>();
    area->id = id;
    // The returned reference stays valid as the vector grows, because the vector holds unique_ptrs
    // rather than the areas themselves.
    return **m_areas.insert(at, std::move(area));
}

void Selector::setRectangle(HitArea& area, const AreaRect& rect) {
    area.kind = AreaKind::Rectangle;
    area.rect = rect;
}

void Selector::setButton(HitArea& area, int32_t button) {
    area.kind = AreaKind::MouseButton;
    area.button = button;
}

void Selector::setKeyList(HitArea& area, std::span<const int32_t> keys, bool acceptHeld) {
    area.kind = AreaKind::KeyList;
    area.keys.assign(keys);
    area.acceptHeld = acceptHeld;
}

void Selector::setKeySequence(HitArea& area, std::span<const int32_t> pressOrder) {
    area.kind = AreaKind::KeySequence;
    // Example: a press order of A, B, 0 trims to length 2 and is stored as B, A, followed by
    // zeros.
    size_t length = std::min(pressOrder.size(), kKeySequenceLength);
    while (length > 0 && pressOrder[length - 1] == 0) --length;
    area.sequence.fill(0);
    // The history holds the most recent key first.
    std::reverse_copy(pressOrder.begin(), pressOrder.begin() + long(length), area.sequence.begin());
    area.sequenceLength = length;
}

void Selector::setMessage(HitArea& area, uint32_t code) {
    area.kind = AreaKind::WindowMessage;
    area.messageCode = code;
}

void Selector::release() {
    // Focus and selection point into m_areas, so they are cleared before the areas are freed.
    m_focus = nullptr;
    m_selection = nullptr;
    m_areas.clear();
}

void Selector::setFocus(HitArea* area) {
    // Setting the current focus again does no redraw and plays no focus sound.
    if (area == m_focus) return;
    m_focus = area;
    updateHighlight();
}

void Selector::clearFocusAndSelection() {
    m_focus = nullptr;
    m_selection = nullptr;
}

// ---- the wait ----

int32_t Selector::result() const {
    if (m_selection) return m_selection->id;
    return m_focus ? m_focus->id : -1;
}

bool Selector::buttonHeld(int32_t button) const {
    if (!m_c.services.interaction) return false;
    const InputCounters& input = m_c.services.interaction->input;
    switch (button) {
    case area_button::kLeft: return input.leftDown;
    case area_button::kRight: return input.rightDown;
    case area_button::kMiddle: return input.middleDown;
    default: return false;
    }
}

int32_t Selector::wait(std::optional<uint32_t> timeoutMs) {
    m_cancelled = false;
    if (m_areas.empty()) return result();
    // m_starting marks the initial focus, so updateHighlight plays no focus sound for it when
    // quietInitialFocus is set.
    m_starting = true;
    m_cursor = m_c.services.window ? m_c.services.window->cursorPosition() : script::GamePoint{};
    // A focus set before the wait is kept. Only when there is none does the area under the cursor
    // take it, and only if that area is not disabled.
    if (!m_focus) {
        HitArea* under = areaAt(m_areas, m_cursor.x, m_cursor.y);
        if (under && !under->disabled) m_focus = under;
        hoverUpdate(m_cursor);
        updateHighlight();
        // A select-on-hover area under the cursor ends the wait at once, without blocking and
        // without a select sound.
        if (m_focus && m_focus->selectOnHover) {
            m_starting = false;
            return m_focus->id;
        }
    }
    m_starting = false;
    // A button still held from before the wait selects what accepts it held.
    auto held = [this](int32_t button) { return buttonHeld(button); };
    // Neither of these early returns sets m_selection. The caller gets the id from the return
    // value only.
    if (HitArea* area = mouseButtonArea(m_areas, 0, m_cursor.x, m_cursor.y, 0, held)) {
        m_waitStatus = kWaitSignalled;
        return area->id;
    }
    HitArea* under = areaAt(m_areas, m_cursor.x, m_cursor.y);
    if (under && under->acceptHeld && !under->inert && buttonHeld(area_button::kLeft)) {
        m_waitStatus = kWaitSignalled;
        return under->id;
    }
    // Restarting the focused picture makes its animation begin from its first cell for this wait.
    if (m_focus) restartFocusedImage();
    blockUntilSelected(timeoutMs);
    return result();
}

void Selector::blockUntilSelected(std::optional<uint32_t> timeoutMs) {
    // The status starts as signalled. Only an elapsed time-out changes it.
    m_waitStatus = kWaitSignalled;
    m_signalled = false;
    {
        // Messages left over from an earlier wait are dropped before the hook is added.
        std::lock_guard lock(m_queueMutex);
        m_queue.clear();
    }
    script::GameWindowHost* window = m_c.services.window;
    // Without a window, or if the hook is refused, no messages arrive, and the wait ends only by
    // time-out or interruption.
    const bool hooked = window && window->addHook(this);
    auto rule = script::WaitRule::until([this] { return drainQueue(); });
    // Skip mode does not end this wait by itself.
    rule.endOnSkipping = false;
    if (timeoutMs) {
        // The time-out is counted from this point, not from when wait() began.
        rule.startMs = platform::nowMs();
        rule.timeoutMs = *timeoutMs;
    }
    const script::WaitEnd end = script::waitFor(m_c, rule);
    if (end == script::WaitEnd::Elapsed) m_waitStatus = kWaitTimedOut;
    // An interrupted wait counts as a cancellation: there is no selection and no focus, so
    // result() gives -1.
    if (end == script::WaitEnd::Interrupted) cancel();
    if (hooked) window->removeHook(this);
    // Messages queued after the end are dropped so they cannot reach the next wait.
    std::lock_guard lock(m_queueMutex);
    m_queue.clear();
}

// The window's thread only queues: moving the focus changes sprites under the layer lock, which the
// main thread never waits for.
intptr_t Selector::messageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Queued q{message, wParam, lParam, std::nullopt};
    // Only mouse messages carry a point. It is mapped to game-screen coordinates here, on the
    // window's thread.
    const bool mouse = message >= wm::MouseMove && message <= wm::MouseWheel;
    if (m_c.services.window && mouse)
        q.point = m_c.services.window->mapMousePoint(platform::pointParamX(lParam), platform::pointParamY(lParam));
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(q);
    }
    // This wakes the game thread blocked in waitFor, so that it runs drainQueue again.
    m_c.wake.wake();
    return 1;
}

bool Selector::drainQueue() {
    // Each message is popped under the lock but handled outside it, so the window thread can keep
    // queuing meanwhile. The loop stops at the first message that signals and leaves the rest in
    // the queue.
    while (!m_signalled) {
        Queued q;
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty()) return false;
            q = m_queue.front();
            m_queue.pop_front();
        }
        handle(q);
    }
    return true;
}

void Selector::cancel() {
    m_cancelled = true;
    m_focus = nullptr;
    m_selection = nullptr;
    m_signalled = true;
}

// ---- one message ----

void Selector::handle(const Queued& q) {
    if (q.point) m_cursor = *q.point;
    // An interruption of the script run cancels the wait on the next message, before anything else
    // is checked.
    if (m_c.run.interrupted()) return cancel();
    // Window-message areas are checked before any other kind and select at once. An inert one
    // falls through to normal handling.
    if (HitArea* area = messageArea(m_areas, q.message); area && !area->inert) {
        setFocus(area);
        return select(q);
    }
    HitArea* chosen = nullptr;
    switch (q.message) {
    case wm::Destroy: return cancel();
    case wm::KeyDown: chosen = onKeyDown(q); break;
    case wm::MouseMove: chosen = onMouseMove(); break;
    case wm::LButtonDown: chosen = onLeftButton(q); break;
    case wm::RButtonDown:
    case wm::MButtonDown:
    case wm::MouseWheel: {
        auto held = [this](int32_t button) { return buttonHeld(button); };
        chosen = mouseButtonArea(m_areas, q.message, m_cursor.x, m_cursor.y, q.wParam, held);
        // These buttons and the wheel select straight away and skip the hover update. If no area
        // matches, the message has no effect.
        if (!chosen || chosen->inert) return;
        setFocus(chosen);
        return select(q);
    }
    default: return;
    }
    // Key, move and left-button input all update the Hover areas, even when nothing was chosen.
    hoverUpdateAfterInput();
    if (chosen) select(q);
}

HitArea* Selector::onMouseMove() {
    // Repeated move messages at the same point do nothing. The first move always passes, because
    // m_lastMouse starts empty.
    if (m_lastMouse && *m_lastMouse == m_cursor) return nullptr;
    m_lastMouse = m_cursor;
    HitArea* chosen = nullptr;
    HitArea* under = areaAt(m_areas, m_cursor.x, m_cursor.y);
    if (under) {
        setFocus(under);
        // A select-on-hover area selects as soon as the mouse enters it.
        if (m_focus == under && under->selectOnHover) chosen = under;
    } else if (clearFocusOnLeave) {
        setFocus(nullptr);
    }
    showCursorFor(under);
    return chosen;
}

HitArea* Selector::onLeftButton(const Queued& q) {
    HitArea* chosen = nullptr;
    auto held = [this](int32_t button) { return buttonHeld(button); };
    if (HitArea* button = mouseButtonArea(m_areas, q.message, m_cursor.x, m_cursor.y, q.wParam, held);
        button && !button->inert) {
        setFocus(button);
        chosen = button;
    }
    // When both match, the area under the cursor wins over a button area, because it is checked
    // second.
    if (HitArea* under = areaAt(m_areas, m_cursor.x, m_cursor.y); under && !under->inert) {
        setFocus(under);
        chosen = under;
    }
    return chosen;
}

void Selector::select(const Queued& q) {
    // The select sound comes from the focused area. With no focus, kNoSound makes playOneShot do
    // nothing.
    showCursorFor(nullptr);
    playOneShot(m_focus ? m_focus->selectSound : kNoSound);
    m_lastMessage = q.message;
    m_lastWParam = q.wParam;
    m_lastLParam = q.lParam;
    // The selection becomes the current focus. The message's parameters are kept for lastMessage()
    // and the related getters.
    m_selection = m_focus;
    m_signalled = true;
}

}  // namespace qeli::interaction
