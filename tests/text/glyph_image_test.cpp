// The five effects on small drawings whose every pixel can be worked out by hand: sizes, the
// shadow's and the outline's offsets and thickness, the box filter's integer averages, and the
// colour image's mix of text and background colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/glyph_image.h"

namespace qeli::text {
namespace {

// Ink from rows of '#' (ink) and '.' (none).
InkImage inkOf(const std::vector<std::string>& rows) {
    InkImage ink{int32_t(rows[0].size()), int32_t(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row) ink.ink.push_back(c == '#' ? 1 : 0);
    return ink;
}

// A 4 x 4 block of ink in the top-left corner of an 8 x 8 drawing: one full pixel of four.
InkImage cornerBlock() {
    std::vector<std::string> rows(8, "........");
    for (int y = 0; y < 4; ++y) rows[size_t(y)] = "####....";
    return inkOf(rows);
}

// The coverage image as rows of numbers, ink 0 to none 255.
std::vector<std::vector<uint32_t>> coverage(const graphics::Surface& image) {
    std::vector<std::vector<uint32_t>> rows(size_t(image.height()));
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x) rows[size_t(y)].push_back(image.alphaPixel(x, y) & 0xFF);
    return rows;
}

constexpr uint32_t W = 255;
const GlyphColours kColours{0x0000FF, 0x00FF00, 0xFF0000};  // red text, green shadow, blue border
constexpr uint32_t kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kBluePixel = 0x0000FF;

TEST(GlyphImage, EachEffectPlacesInkAsSpecified) {
    struct Case {
        int32_t effect;
        std::vector<std::vector<uint32_t>> expected;
    };
    const Case cases[] = {
        {2, {{0, W}, {W, W}}},
        {3, {{0, W, W}, {W, 0, W}, {W, W, W}}},                     // the shadow S = 1 pixel down and right
        {4, {{0, 0, W}, {0, 0, W}, {W, W, W}}},                     // spread over B = 1 pixel
        {5, {{0, 0, W}, {0, 0, 0}, {W, 0, 0}}},                     // and again 1 pixel down and right
        {9, {{0, 0, 0, 0, W, W, W, W}, {0, 0, 0, 0, W, W, W, W}, {0, 0, 0, 0, W, W, W, W}, {0, 0, 0, 0, W, W, W, W},
             {W, W, W, W, W, W, W, W}, {W, W, W, W, W, W, W, W}, {W, W, W, W, W, W, W, W}, {W, W, W, W, W, W, W, W}}},
    };
    for (const Case& c : cases) {
        graphics::Surface image = glyphImage(cornerBlock(), c.effect, kColours, {1, 1});
        EXPECT_EQ(image.kind(), graphics::SurfaceKind::Alpha);
        EXPECT_EQ(coverage(image), c.expected) << "effect " << c.effect;
    }
}

TEST(GlyphImage, ThicknessScalesShadowAndOutline) {
    graphics::Surface shadow = glyphImage(cornerBlock(), 3, kColours, {3, 1});
    EXPECT_EQ(shadow.width(), 5);
    EXPECT_EQ(shadow.alphaPixel(3, 3) & 0xFF, 0u);
    graphics::Surface border = glyphImage(cornerBlock(), 4, kColours, {1, 3});
    EXPECT_EQ(border.width(), 5);
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(border.alphaPixel(x, 0) & 0xFF, x < 4 ? 0u : W) << x;
}

TEST(GlyphImage, ReductionAveragesWithIntegerDivision) {
    // 2, 8 and 15 of 16 supersampled pixels inked.
    InkImage ink = inkOf({"##..########", "....####.###", "........####", "........####"});
    graphics::Surface image = glyphImage(ink, 2, kColours, {});
    EXPECT_EQ(coverage(image), (std::vector<std::vector<uint32_t>>{{W * 14 / 16, W * 8 / 16, W * 1 / 16}}));
}

TEST(GlyphImage, ColourImageMixesTextWithShadowOrBorderColour) {
    graphics::Surface smooth = glyphImage(cornerBlock(), 2, kColours, {1, 1});
    EXPECT_EQ(smooth.pixel(1, 1), kRedPixel) << "smooth text is text colour throughout";

    graphics::Surface shadow = glyphImage(cornerBlock(), 3, kColours, {1, 1});
    EXPECT_EQ(shadow.pixel(0, 0), kRedPixel);
    EXPECT_EQ(shadow.pixel(1, 1), kGreenPixel) << "the shadow copy takes the shadow colour";

    // The text is drawn B/2 in: each of the four pixels it touches holds 4 of 16 text pixels.
    graphics::Surface border = glyphImage(cornerBlock(), 4, kColours, {1, 1});
    uint32_t quarterRed = (0xFF * 4 / 16) << 16 | (0xFF * 12 / 16);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ(border.pixel(x, y), quarterRed) << x << "," << y;
    EXPECT_EQ(border.pixel(2, 2), kBluePixel);
}

TEST(GlyphImage, BorderRoundsTheExtentUpToWholePixels) {
    InkImage ink = inkOf({"#####", "#####", "#####", "#####", "#####"});
    EXPECT_EQ(glyphImage(ink, 4, kColours, {2, 2}).width(), 4);  // 8 / 4 + B
    EXPECT_EQ(glyphImage(ink, 2, kColours, {2, 2}).width(), 1);  // 5 / 4
}

TEST(GlyphImage, NothingToDrawGivesNoImage) {
    EXPECT_FALSE(glyphImage(InkImage{}, 2, kColours, {}).hasPixels());
    EXPECT_FALSE(glyphImage(inkOf({"###"}), 2, kColours, {}).hasPixels()) << "less than one pixel high";
}

}  // namespace
}  // namespace qeli::text
