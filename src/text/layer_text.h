// A text window's state: what a layer keeps for text output (cursor, last position, text
// rectangle, font slot, colours, page-full and no-wait flags), made on first use from the layer's
// restored record, and the operations on it that every output shares (home, new line).
#pragma once

#include <cstdint>

#include "graphics/layer.h"
#include "graphics/layer_text_state.h"
#include "text/text_colours.h"

namespace qeli::text {

// Positions are script integers, which wrap: sums are taken wide and wrapped back to 32 bits.
inline int32_t wrapped(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

class LayerText final : public graphics::LayerTextState {
public:
    explicit LayerText(const graphics::LayerTextRecord& record) { restore(record); }
    graphics::LayerTextRecord record() const override;
    void restore(const graphics::LayerTextRecord& record) override;

    bool hasRect() const { return rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0; }
    // The cursor moved on to a new line by itself after the last character.
    bool justWrapped() const { return cursorX != lastX; }
    // Cursor and last position at the rectangle's top-left corner.
    void home();
    // The cursor at the start of the next line; the page is full when another line would not fit.
    void startNextLine(int32_t lineAdvance);
    void markLast() {
        lastX = cursorX;
        lastY = cursorY;
    }

    int32_t cursorX = 0, cursorY = 0;
    int32_t lastX = 0, lastY = 0;
    graphics::Rect rect;
    int32_t fontSlot = 0;
    TextColours colours;
    bool pageFull = false;
    bool noWait = false;
    // The history holds this page already; a page feed clears the mark with the text.
    bool recorded = false;

private:
    std::array<int32_t, 4> m_layoutWords{};
    std::array<int32_t, 3> m_spareWords{};
};

// The layer's text state; made from its restored record when text output first touches it. The
// caller holds the layer lock or is the game thread, which alone changes text state.
LayerText& textOf(graphics::Layer& layer);

}  // namespace qeli::text
