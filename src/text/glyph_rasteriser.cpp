/*
 * Turns a font request and a text into a one-bit ink image with FreeType. A Library owns the
 * FreeType handle and caches faces twice: by font file and index, so each file is opened once, and
 * by face name and bold flag, so a name resolved through the face map is remembered until
 * setFaceMap clears it. layOut picks and sizes the face, then loads each character and advances a
 * pen in whole pixels. With ink, each glyph is rendered monochrome and kept as a PlacedGlyph until
 * the line's width is known, then all are copied into one image; measuring runs the same loop
 * without rendering.
 */
#include "text/glyph_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <utility>

#include "platform/font_families.h"
#include "platform/text_encoding.h"

namespace qeli::text {

namespace {

// The system's default height (a height of 0): a 16-pixel cell.
constexpr int32_t kDefaultCellHeight = 16;
// A weight at or above this asks for a bold face.
constexpr int32_t kBoldWeight = 600;
// The cap on width times height before ink is allocated.
constexpr int64_t kMaxInkPixels = int64_t{1} << 26;

// The face is owned by Library::files; embolden is set when bold was asked but the file found is
// not itself bold.
struct OpenFace {
    FT_Face face = nullptr;
    bool embolden = false;
};

// The face's vertical metrics as the system reads them: the Windows ascent and descent when the
// face has them, else the face's own.
std::pair<double, double> ascentAndDescent(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // A face whose Windows ascent and descent sum to zero falls back to its own ascender and
    // descender.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

struct Scale {
    int32_t ascent = 0, cellHeight = 0;
};

// Sets the face's size for the request and says where the baseline lies in the cell.
Scale sizeFace(FT_Face face, const FontRequest& font) {
    auto [ascent, descent] = ascentAndDescent(face);
    // The cell in design units, for example ascent 880 plus descent 120 gives 1000; when both are
    // zero the em square stands in.
    double units = ascent + descent > 0 ? ascent + descent : face->units_per_EM;
    int32_t height = font.height == 0 ? kDefaultCellHeight : font.height;
    // A negative height is the em size in pixels; a positive one is the cell, scaled down to an
    // em, so height 20 with 2048 units per em and a 2400-unit cell gives an em of about 17.07.
    double em = height < 0 ? -double(height) : height * face->units_per_EM / units;
    // A width of 0 or less uses the em, so the glyphs keep their own proportions.
    double emWidth = font.width > 0 ? font.width : em;
    // Sizes are in 26.6 fixed point at 72 dpi, so one point is one pixel.
    FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emWidth * 64)), FT_F26Dot6(std::lround(em * 64)), 72, 72);
    Scale scale;
    if (height > 0) {
        scale.cellHeight = height;
        scale.ascent = int32_t(std::lround(height * ascent / units));
    } else {
        // For example, an em of 16 with 1000 units per em, ascent 880 and descent 120 gives an
        // ascent of 14 and a cell of 14 + 2 = 16.
        double pixelsPerUnit = em / face->units_per_EM;
        scale.ascent = int32_t(std::lround(ascent * pixelsPerUnit));
        scale.cellHeight = scale.ascent + int32_t(std::lround(descent * pixelsPerUnit));
    }
    return scale;
}

// One character's ink, kept until the line's width is known.
struct PlacedGlyph {
    int32_t left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> ink;  // one byte a pixel
};

// Unpacks a monochrome bitmap of one bit per pixel into one byte per pixel; the pitch steps over
// any row padding.
PlacedGlyph inkOf(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
    PlacedGlyph glyph{left, top, int32_t(bitmap.width), int32_t(bitmap.rows), {}};
    glyph.ink.resize(size_t(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const uint8_t* bits = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        // The bits run most significant first, so column 10 reads bit 5 of byte 1.
        for (unsigned column = 0; column < bitmap.width; ++column)
            glyph.ink[size_t(row) * bitmap.width + column] = (bits[column / 8] >> (7 - column % 8)) & 1;
    }
    return glyph;
}

// Ink is only ever set, never cleared, so overlapping glyphs keep both inks; pixels outside the
// image are clipped.
void copyInk(const PlacedGlyph& glyph, InkImage& image) {
    for (int32_t row = 0; row < glyph.rows; ++row) {
        int32_t y = glyph.top + row;
        if (y < 0 || y >= image.height) continue;
        for (int32_t column = 0; column < glyph.width; ++column) {
            int32_t x = glyph.left + column;
            if (x >= 0 && x < image.width && glyph.ink[size_t(row) * size_t(glyph.width) + size_t(column)])
                image.ink[size_t(y) * size_t(image.width) + size_t(x)] = 1;
        }
    }
}

}  // namespace

struct GlyphRasteriser::Library {
    FT_Library freetype = nullptr;
    FaceMap map;
    std::map<std::pair<std::string, int>, FT_Face> files;
    // Failed lookups are cached as a null face too, so a missing font is not searched for again
    // until the map changes.
    std::map<std::pair<std::string, bool>, OpenFace> faces;  // by (face name, bold asked)

    // If initialisation fails, freetype stays null and faceFor finds no face.
    Library() { FT_Init_FreeType(&freetype); }
    ~Library() {
        for (auto& [key, face] : files) FT_Done_Face(face);
        if (freetype) FT_Done_FreeType(freetype);
    }

    OpenFace faceFor(const std::string& name, bool bold) {
        auto key = std::pair{name, bold};
        if (auto found = faces.find(key); found != faces.end()) return found->second;
        OpenFace open;
        auto file = platform::fontFileFor(familiesFor(platform::cp932ToUtf8(name), map), bold);
        if (file && freetype) {
            auto fileKey = std::pair{file->path, file->index};
            // Indexing creates a null entry; a failed open leaves it null, so a later request
            // under another name tries the file again.
            auto& face = files[fileKey];
            if (!face && FT_New_Face(freetype, file->path.c_str(), file->index, &face) != 0) face = nullptr;
            open = {face, bold && !file->bold};
        }
        return faces[key] = open;
    }
};

GlyphRasteriser::GlyphRasteriser() : m_library(std::make_unique<Library>()) {}
GlyphRasteriser::~GlyphRasteriser() = default;

void GlyphRasteriser::setFaceMap(FaceMap map) {
    m_library->map = std::move(map);
    // Only the name cache is cleared, because the map decides the resolution; open files stay
    // open.
    m_library->faces.clear();
}

InkImage GlyphRasteriser::draw(const FontRequest& font, std::u32string_view text) { return layOut(font, text, true); }

InkImage GlyphRasteriser::measure(const FontRequest& font, std::u32string_view text) {
    return layOut(font, text, false);
}

InkImage GlyphRasteriser::layOut(const FontRequest& font, std::u32string_view text, bool withInk) {
    OpenFace open = m_library->faceFor(font.face, font.weight >= kBoldWeight);
    if (!open.face) return {};
    // The size is set on the shared face at each call, so every layout sizes it afresh.
    Scale scale = sizeFace(open.face, font);
    FT_GlyphSlot slot = open.face->glyph;
    InkImage image;
    image.height = scale.cellHeight;
    std::vector<PlacedGlyph> glyphs;
    for (char32_t c : text) {
        // A character that fails to load adds neither ink nor advance.
        if (FT_Load_Char(open.face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) continue;
        // Emboldening comes before rendering and before the advance is read, so it widens both.
        if (open.embolden) FT_GlyphSlot_Embolden(slot);
        if (withInk && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0)
            glyphs.push_back(inkOf(slot->bitmap, image.width + slot->bitmap_left, scale.ascent - slot->bitmap_top));
        // The 26.6 advance is rounded to the nearest pixel: 600 (9.375 pixels) gives (600 + 32) >>
        // 6 = 9.
        image.width += int32_t((slot->advance.x + 32) >> 6);
    }
    // Measuring returns the width and the cell height with no ink.
    if (!withInk || image.width <= 0 || image.height <= 0) return image;
    // A caption too large for any picture is not drawn.
    if (int64_t{image.width} * image.height > kMaxInkPixels) return {};
    image.ink.assign(size_t(image.width) * size_t(image.height), 0);
    for (const PlacedGlyph& glyph : glyphs) copyInk(glyph, image);
    return image;
}

}  // namespace qeli::text
