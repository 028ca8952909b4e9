#include "text/layer_text.h"

#include <memory>

namespace qeli::text {

graphics::LayerTextRecord LayerText::record() const {
    graphics::LayerTextRecord r;
    r.layoutWords = m_layoutWords;
    r.fontSlot = fontSlot;
    r.colour = colours.text;
    r.cursorX = cursorX;
    r.cursorY = cursorY;
    r.rect = rect;
    r.spareWords = m_spareWords;
    r.pageFull = pageFull;
    r.effect = colours.effect;
    r.shadowColour = colours.shadow;
    r.borderColour = colours.border;
    r.noWait = noWait;
    return r;
}

void LayerText::restore(const graphics::LayerTextRecord& r) {
    m_layoutWords = r.layoutWords;
    m_spareWords = r.spareWords;
    fontSlot = r.fontSlot;
    colours = {r.colour, r.effect, r.shadowColour, r.borderColour};
    // The record keeps no last position: a restored window continues as if its last character had
    // not wrapped, so a new line after a load starts one.
    cursorX = lastX = r.cursorX;
    cursorY = lastY = r.cursorY;
    rect = r.rect;
    pageFull = r.pageFull != 0;
    noWait = r.noWait;
}

void LayerText::home() {
    cursorX = lastX = rect.left;
    cursorY = lastY = rect.top;
}

void LayerText::startNextLine(int32_t lineAdvance) {
    cursorX = rect.left;
    cursorY = wrapped(int64_t{cursorY} + lineAdvance);
    if (hasRect() && int64_t{cursorY} + lineAdvance >= rect.bottom) pageFull = true;
}

LayerText& textOf(graphics::Layer& layer) {
    if (!layer.text) layer.text = std::make_unique<LayerText>(layer.restoredText());
    return static_cast<LayerText&>(*layer.text);
}

}  // namespace qeli::text
