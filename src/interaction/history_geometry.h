// The history view's arithmetic: where the vertical scroll bar's thumb stands for a page index,
// which page index a dragged thumb means, and where a page's voice icon goes.
#pragma once

#include <cstdint>

namespace qeli::interaction {

// The thumb's travel as the scroll bar's definition gives it, and the height of its images.
struct ThumbTrack {
    int32_t top = 0, bottom = 0;
    int32_t imageHeight = 0;
    int32_t halfHeight() const { return imageHeight / 2; }
    // T: the travel of the thumb's centre.
    int64_t travel() const { return int64_t{bottom} - top - 2 * int64_t{halfHeight()}; }
};

// The thumb's centre for page `index` of 0..`newest`, given where it stands now: it stays while it
// is within the index's share of the travel, so that a dragged thumb is not pulled back.
int32_t thumbCentre(const ThumbTrack& track, int32_t centre, int32_t index, int32_t newest);
// Dragging: the cursor's y (clamped to the travel) as a page index of 0..`newest`.
int32_t thumbIndexAt(const ThumbTrack& track, int32_t y, int32_t newest);
// The centre a dragged thumb takes: the cursor's y within the travel.
int32_t thumbDragCentre(const ThumbTrack& track, int32_t y);

// What the voice icon of a page is placed by, relative to the page's top-left corner.
struct IconPlacement {
    int32_t type = 9;                  // HistorySoundIconPositionType, 0 to 10
    int32_t offsetX = 0, offsetY = 0;  // HistorySoundIconPositionSet
    int32_t iconWidth = 0, iconHeight = 0;
    int32_t pageWidth = 0;
    int32_t textBottom = 0;      // the page's bottom without the rows margin
    int32_t firstLineRight = 0;  // right end of the page's first line
    int32_t lastRight = 0;       // right end of its last character
};

struct IconPoint {
    int32_t x = 0, y = 0;
    bool operator==(const IconPoint&) const = default;
};

IconPoint iconPosition(const IconPlacement& placement);

}  // namespace qeli::interaction
