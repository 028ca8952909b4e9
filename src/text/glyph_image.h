// A glyph's image from its ink: the colour image and the coverage image (white no ink, black full
// ink, kept as the surface's alpha image) for each of the five effects, with the box-filter
// reduction of the supersampled drawing.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "text/glyph_rasteriser.h"

namespace qeli::text {

struct GlyphColours {
    uint32_t text = 0, shadow = 0, border = 0;  // 0x00BBGGRR
};

struct Thickness {
    int32_t shadow = 2, border = 2;
};

// The scale the ink is drawn at for an effect: 1 for plain text (and unknown effects), else 4.
int32_t scaleFactorOf(int32_t effect);

// `ink` is the text drawn at the effect's scale factor, as large as its extent there. An image of
// no pixels (an empty surface) when the glyph has no size.
graphics::Surface glyphImage(const InkImage& ink, int32_t effect, const GlyphColours& colours, Thickness thickness);

}  // namespace qeli::text
