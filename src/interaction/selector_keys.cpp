// What a key-down does to a selector: key sequences and key lists first, then moving the focus
// (Tab groups, the grid's neighbour links or list order) and the Decide keys.
#include <algorithm>

#include "interaction/interaction.h"
#include "interaction/selector.h"
#include "interaction/selector_lookup.h"
#include "platform/virtual_keys.h"
#include "script/script_context.h"

namespace qeli::interaction {

namespace vk = platform::vk;

namespace {

// Bit 30 of a key message's lParam: the key was already down.
bool isRepeat(intptr_t lParam) { return (static_cast<uint32_t>(lParam) >> 30) & 1; }

using Link = HitArea* HitArea::*;

Link gridLink(uintptr_t key) {
    switch (key) {
    case vk::Up:
    case vk::Numpad0 + 8: return &HitArea::up;
    case vk::Down:
    case vk::Numpad0 + 2: return &HitArea::down;
    case vk::Left:
    case vk::Numpad0 + 4: return &HitArea::left;
    case vk::Right:
    case vk::Numpad0 + 6: return &HitArea::right;
    default: return nullptr;
    }
}

}  // namespace

HitArea* Selector::onKeyDown(const Queued& q) {
    const bool repeat = isRepeat(q.lParam);
    if (!repeat) {
        std::copy_backward(m_keyHistory.begin(), m_keyHistory.end() - 1, m_keyHistory.end());
        m_keyHistory[0] = static_cast<int32_t>(q.wParam);
    }
    HitArea* found = keySequenceArea(m_areas, m_keyHistory);
    if (!found) found = keyListArea(m_areas, q.wParam, repeat);
    if (found) {
        if (found->inert) return nullptr;
        setFocus(found);
        return found;
    }
    return moveFocusByKey(q.wParam, repeat);
}

HitArea* Selector::moveFocusByKey(uintptr_t key, bool repeat) {
    if (tabGroups && key == uintptr_t(vk::Tab)) {
        if (HitArea* head = tabGroupTarget()) setFocus(head);
    } else if (navigationMode == kGridNavigation) {
        if (HitArea* target = gridTarget(key)) setFocus(target);
    } else {
        bool selectNow = false;
        if (HitArea* target = listTarget(key, selectNow)) {
            setFocus(target);
            if (selectNow) return target;
        }
    }
    if (!repeat && isDecideKey(key) && m_focus && !m_focus->inert) return m_focus;
    return nullptr;
}

bool Selector::isDecideKey(uintptr_t key) const {
    if (ownDecideKeysSet) return ownDecideKeys.contains(key);
    return m_c.services.interaction && m_c.services.interaction->keys.decide.contains(key);
}

// Tab moves to the next group: the first group head (prev-edge) after the focus, searching round
// once, and from there the first area that is no head; an area marked as a group's end stops it.
HitArea* Selector::tabGroupTarget() const {
    const size_t count = m_areas.size();
    auto focusAt = std::find_if(m_areas.begin(), m_areas.end(), [this](const auto& a) { return a.get() == m_focus; });
    const size_t start = m_focus && focusAt != m_areas.end() ? size_t(focusAt - m_areas.begin()) + 1 : 0;
    std::optional<size_t> head;
    for (size_t step = 0; step < count && !head; ++step) {
        const size_t i = (start + step) % count;
        if (m_areas[i]->keyboardSelectable() && m_areas[i]->prevEdge) head = i;
    }
    if (!head) return nullptr;
    for (size_t i = *head; i < count; ++i) {
        HitArea* area = m_areas[i].get();
        if (!area->keyboardSelectable() || area->prevEdge) continue;
        return area->nextEdge ? nullptr : area;
    }
    return nullptr;
}

// Without a focus the first area that keys may reach takes it; the arrows then follow the links,
// passing over areas keys may not rest on.
HitArea* Selector::gridTarget(uintptr_t key) const {
    HitArea* from = m_focus;
    if (!from) {
        for (const auto& area : m_areas)
            if (area->keyboardSelectable()) return area.get();
        return nullptr;
    }
    const Link link = gridLink(key);
    if (!link) return nullptr;
    HitArea* at = from->*link;
    for (size_t steps = 0; at && !at->keyboardSelectable() && steps < m_areas.size(); ++steps) at = at->*link;
    return at && at->keyboardSelectable() ? at : nullptr;
}

HitArea* Selector::listTarget(uintptr_t key, bool& selectNow) const {
    const bool previous = previousKeys.contains(key);
    const bool next = !previous && nextKeys.contains(key);
    if (!previous && !next) return nullptr;
    const auto count = static_cast<ptrdiff_t>(m_areas.size());
    ptrdiff_t focusIndex = -1;
    for (ptrdiff_t i = 0; i < count; ++i)
        if (m_areas[size_t(i)].get() == m_focus) focusIndex = i;
    const ptrdiff_t step = previous ? -1 : 1;
    ptrdiff_t i = focusIndex >= 0 ? focusIndex + step : (previous ? count - 1 : 0);
    for (; i >= 0 && i < count; i += step) {
        HitArea* area = m_areas[size_t(i)].get();
        if (!area->keyboardSelectable()) continue;
        selectNow = previous ? area->prevEdge : area->nextEdge;
        return area;
    }
    return nullptr;
}

}  // namespace qeli::interaction
