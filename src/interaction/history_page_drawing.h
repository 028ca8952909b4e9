// Drawing recorded pages as character sprites: into the history window, each text window of a page
// below the one before it, or onto the text windows the characters came from.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_set.h"
#include "interaction/history_ring.h"
#include "text/fonts.h"

namespace qeli::interaction {

// How the view draws characters.
struct PageLook {
    int32_t colour = -1;  // -1: each character keeps its recorded colour
    int32_t effect = -1;  // the history font effect; 0 or below: the default effect
    int32_t lineMargin = 0;  // between the text windows of a page (HistoryLineMargin)
    int32_t rowsMargin = 0;  // below every page (HistoryRowsMargin)
};

// What a drawn page covers, relative to its top-left corner.
struct DrawnPage {
    std::vector<graphics::Sprite*> sprites;
    int32_t height = 0;      // with the rows margin
    int32_t textBottom = 0;  // without it
    int32_t firstLineRight = 0;
    int32_t lastRight = 0;
};

// Draws the page into `layer` with its top-left corner at (left, top). The caller holds the layer lock.
DrawnPage drawPageAt(text::Fonts& fonts, graphics::Layer& layer, const HistoryPage& page, int32_t left, int32_t top,
                     const PageLook& look);

// Draws each character onto the layer of the window it came from, at its place in that window's
// text rectangle; those layers are shown. The caller holds the layer lock.
std::vector<graphics::Sprite*> drawPageOnWindows(text::Fonts& fonts, graphics::LayerSet& set, const HistoryPage& page,
                                                 const PageLook& look);

// One character at (x, y) of the layer; null for a line-break marker or a glyph that cannot be drawn.
graphics::Sprite* drawCharacter(text::Fonts& fonts, graphics::Layer& layer, const CharacterRecord& record,
                                int32_t x, int32_t y, const PageLook& look);

}  // namespace qeli::interaction
