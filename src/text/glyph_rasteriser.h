// Text drawn with FreeType as the original system's font renderer drew it: the height's sign says
// character height (negative) or cell height (positive), the width is a full-width character's
// width, a weight from 600 up asks for a bold face (emboldened when none is installed), and ink is
// drawn without smoothing at the scale asked for, the smoothing being the box filter's job.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/face_map.h"

namespace qeli::text {

// Ink of a text at some scale: one byte a pixel, 1 ink, 0 none, rows top-down.
struct InkImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> ink;
    bool at(int32_t x, int32_t y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// The font of a drawing: a slot's face (Shift-JIS), height, width and weight, each already scaled.
struct FontRequest {
    std::string face;
    int32_t height = 0, width = 0, weight = 0;
};

class GlyphRasteriser {
public:
    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    void setFaceMap(FaceMap map);
    // The text's extent (advances by the cell height) with its ink; an empty image when no face
    // is installed or the drawing would be larger than 64 million pixels.
    InkImage draw(const FontRequest& font, std::u32string_view text);
    // The extent alone.
    InkImage measure(const FontRequest& font, std::u32string_view text);

private:
    struct Library;
    InkImage layOut(const FontRequest& font, std::u32string_view text, bool withInk);
    std::unique_ptr<Library> m_library;
};

}  // namespace qeli::text
