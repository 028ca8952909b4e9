// The text state a layer carries for text output. Its meaning and behaviour are text output's; the
// layer only holds it and places its fields in the layer's save record.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/surface.h"

namespace qeli::graphics {

// The text fields of a layer's save record, with the values a new layer starts with.
struct LayerTextRecord {
    std::array<int32_t, 4> layoutWords{};  // kept as read
    int32_t fontSlot = 0;
    int32_t colour = 0xFFFFFF;
    int32_t cursorX = 0, cursorY = 0;
    Rect rect;  // all zero: no wrapping and no page breaks
    std::array<int32_t, 3> spareWords{};  // kept as read
    uint8_t pageFull = 0;
    int32_t effect = 0;
    int32_t shadowColour = -1, borderColour = -1;
    bool noWait = false;
};

// Text output's state of one layer.
class LayerTextState {
public:
    virtual ~LayerTextState() = default;
    virtual LayerTextRecord record() const = 0;
    virtual void restore(const LayerTextRecord& record) = 0;
};

}  // namespace qeli::graphics
