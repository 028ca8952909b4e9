// What the layers ask of the text renderer, which lives on a floor above them: the images of glyph
// sprites restored from a saved game or refreshed, and the colour a text colour value stands for
// when a colour-drawn font glyph is composed.
#pragma once

#include <cstdint>

namespace qeli::graphics {

class Sprite;

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Gives a glyph sprite (rendered text, or a cell of an image font) its image again from the
    // sprite's own fields.
    virtual void renderGlyph(Sprite& sprite) = 0;
    // The 0x00BBGGRR colour a text colour value stands for now (-1 the default text colour,
    // 0xFF000000 + i the colour held in GlobalFlag[i]).
    virtual uint32_t textColour(int32_t value) const = 0;
};

}  // namespace qeli::graphics
