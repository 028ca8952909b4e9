// How a selector finds the area an input satisfies. Each lookup passes over disabled areas unless
// it says otherwise; the list is in ascending id order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "interaction/hit_area.h"

namespace qeli::interaction {

using AreaList = std::span<const std::unique_ptr<HitArea>>;

// The last Rectangle holding the point, but the first holding it that selects on hover at once.
HitArea* areaAt(AreaList areas, int32_t x, int32_t y);
// The first MouseButton area anywhere or around the point whose button the message is (or, with
// accept-held, whose button `held` reports down). `message` 0 asks only about held buttons.
HitArea* mouseButtonArea(AreaList areas, uint32_t message, int32_t x, int32_t y, uintptr_t wParam,
                         const std::function<bool(int32_t button)>& held);
// The first KeyList area holding the key; an auto-repeat matches only accept-held lists.
HitArea* keyListArea(AreaList areas, uintptr_t key, bool repeat);
// The first KeySequence area whose keys are the most recent of the history.
HitArea* keySequenceArea(AreaList areas, std::span<const int32_t> history);
// The last WindowMessage area of that message, disabled or not.
HitArea* messageArea(AreaList areas, uint32_t message);

}  // namespace qeli::interaction
