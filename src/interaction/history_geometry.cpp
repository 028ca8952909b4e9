#include "interaction/history_geometry.h"

#include <algorithm>

namespace qeli::interaction {

namespace {

int32_t clampTo32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The lowest and highest centre the thumb may take; a travel shorter than the thumb keeps it at the top.
int64_t lowestCentre(const ThumbTrack& t) { return int64_t{t.top} + t.halfHeight(); }
int64_t highestCentre(const ThumbTrack& t) { return std::max(lowestCentre(t), int64_t{t.bottom} - t.halfHeight()); }

}  // namespace

int32_t thumbCentre(const ThumbTrack& t, int32_t centre, int32_t index, int32_t newest) {
    // With a single page there is no share to compute (the original divided by zero there).
    if (newest <= 0) return clampTo32(lowestCentre(t));
    const int64_t travel = t.travel();
    const int64_t from = t.top + int64_t{index} * travel / newest;
    const int64_t to = t.top + (int64_t{index} + 1) * travel / newest;
    int64_t c = centre;
    if (c < from || c >= to) {
        if (index <= 0) c = lowestCentre(t);
        else if (index >= newest) c = int64_t{t.bottom} - t.halfHeight();
        else c = from;
    }
    return clampTo32(std::clamp(c, lowestCentre(t), highestCentre(t)));
}

int32_t thumbDragCentre(const ThumbTrack& t, int32_t y) {
    return clampTo32(std::clamp<int64_t>(y, lowestCentre(t), highestCentre(t)));
}

int32_t thumbIndexAt(const ThumbTrack& t, int32_t y, int32_t newest) {
    const int64_t travel = t.travel();
    // A travel no longer than the thumb leaves nothing to drag.
    if (travel <= 0 || newest <= 0) return 0;
    // (y - top) / T x n, in integers so that a thumb exactly on a page's mark picks that page.
    const int64_t index = (int64_t{thumbDragCentre(t, y)} - t.top) * newest / travel;
    return int32_t(std::clamp<int64_t>(index, 0, newest));
}

IconPoint iconPosition(const IconPlacement& p) {
    const int32_t centred = (p.textBottom - p.iconHeight) / 2;
    const int32_t bottom = p.textBottom - p.iconHeight;
    IconPoint at;
    switch (p.type) {
    case 1: at = {0, centred}; break;
    case 2: at = {0, bottom + 5}; break;
    case 3: at = {p.pageWidth, 0}; break;
    case 4: at = {p.pageWidth, centred}; break;
    case 5: at = {p.pageWidth, bottom}; break;
    case 6: at = {p.firstLineRight, 0}; break;
    case 7: at = {p.lastRight, bottom}; break;
    case 8: at = {-p.iconWidth, 0}; break;
    case 9: at = {-p.iconWidth, centred}; break;
    case 10: at = {-p.iconWidth, bottom}; break;
    default: at = {0, 0}; break;
    }
    return {at.x + p.offsetX, at.y + p.offsetY};
}

}  // namespace qeli::interaction
