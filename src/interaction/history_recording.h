// Recording a page from the text windows: the character records of the visible glyph sprites and
// the line-break markers of layers not yet recorded, in layer and sprite order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/layer_set.h"
#include "interaction/history_ring.h"

namespace qeli::interaction {

struct CollectedPage {
    std::vector<CharacterRecord> characters;
    std::vector<int32_t> markedLayers;
    // At least one glyph was collected (a page of line breaks alone is no page).
    bool hasText = false;
};

// Collects the page of the listed layers and marks each recorded; nothing, and no mark, when none of
// them holds a glyph or marker. The caller holds the layer lock.
CollectedPage collectPage(graphics::LayerSet& set, std::span<const int32_t> layers);

}  // namespace qeli::interaction
