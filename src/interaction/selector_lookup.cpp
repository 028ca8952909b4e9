/*
 * Scans a selector's area list, in list order, for the area that a given input satisfies: a point,
 * a mouse message, a key, a key history or a window message. Every lookup filters by area kind,
 * and all of them except messageArea pass over disabled areas. Each returns a raw pointer into the
 * list, or null when nothing matches. The functions share no state and only read the areas.
 */
#include "interaction/selector_lookup.h"

#include <algorithm>

#include "platform/window_messages.h"

namespace qeli::interaction {

namespace wm = platform::wm;

HitArea* areaAt(AreaList areas, int32_t x, int32_t y) {
    HitArea* found = nullptr;
    for (const auto& area : areas) {
        if (area->disabled || area->kind != AreaKind::Rectangle || !area->rect.contains(x, y)) continue;
        // A rectangle that selects on hover is returned at once. Otherwise later matches overwrite
        // earlier ones, so when two plain rectangles both hold the point, the later one wins.
        if (area->selectOnHover) return area.get();
        found = area.get();
    }
    return found;
}

namespace {

bool buttonMatches(const HitArea& area, uint32_t message, uintptr_t wParam,
                   const std::function<bool(int32_t)>& held) {
    // The wheel's distance is the high word of wParam: forward turns make it exceed 0xFFFF.
    const auto signedParam = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    switch (area.button) {
    case area_button::kLeft:
    case area_button::kRight:
    case area_button::kMiddle: {
        // The table is indexed by button minus one, so its order must follow the left, right and
        // middle button constants.
        static constexpr uint32_t kDown[] = {wm::LButtonDown, wm::RButtonDown, wm::MButtonDown};
        if (message == kDown[area.button - 1]) return true;
        // An empty `held` function counts as no button held.
        return area.acceptHeld && held && held(area.button);
    }
    // A forward notch of 120 puts 120 << 16 = 7864320 in wParam, which is above 0xFFFF. A backward
    // notch sets the top bit, so the signed value is negative.
    case area_button::kWheelForward: return message == wm::MouseWheel && signedParam > 0xFFFF;
    case area_button::kWheelBackward: return message == wm::MouseWheel && signedParam < 0;
    default: return false;
    }
}

}  // namespace

HitArea* mouseButtonArea(AreaList areas, uint32_t message, int32_t x, int32_t y, uintptr_t wParam,
                         const std::function<bool(int32_t)>& held) {
    for (const auto& area : areas) {
        if (area->disabled || area->kind != AreaKind::MouseButton) continue;
        // An all-zero rect matches at any point.
        if (!area->rect.allZero() && !area->rect.contains(x, y)) continue;
        if (buttonMatches(*area, message, wParam, held)) return area.get();
    }
    return nullptr;
}

HitArea* keyListArea(AreaList areas, uintptr_t key, bool repeat) {
    for (const auto& area : areas) {
        if (area->disabled || area->kind != AreaKind::KeyList || (repeat && !area->acceptHeld)) continue;
        if (area->keys.contains(key)) return area.get();
    }
    return nullptr;
}

HitArea* keySequenceArea(AreaList areas, std::span<const int32_t> history) {
    for (const auto& area : areas) {
        if (area->disabled || area->kind != AreaKind::KeySequence) continue;
        const size_t length = area->sequenceLength;
        if (length == 0 || length > history.size()) continue;
        // history[0] is the newest key, so sequence[0] must be the last key pressed: the sequence
        // {B, A} matches after A and then B.
        if (std::equal(area->sequence.begin(), area->sequence.begin() + long(length), history.begin()))
            return area.get();
    }
    return nullptr;
}

HitArea* messageArea(AreaList areas, uint32_t message) {
    HitArea* found = nullptr;
    for (const auto& area : areas)
        if (area->kind == AreaKind::WindowMessage && area->messageCode == message) found = area.get();
    return found;
}

}  // namespace qeli::interaction
