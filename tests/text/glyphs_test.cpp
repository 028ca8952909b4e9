// Glyph sprites from the installed IPA faces: colours resolved at rendering (defaults, -1 and
// GlobalFlag references), the default effect, the cache, measuring, image-font glyphs and how the
// compositor draws glyphs.
#include <gtest/gtest.h>

#include "support/layer_records.h"
#include "files/engine_settings.h"
#include "graphics/compose.h"
#include "graphics/layer_set.h"
#include "saved/system_data.h"
#include "text/fonts.h"

namespace qeli::text {
namespace {

// Both bytes are one Shift-JIS character, so `place` draws a single glyph by default.
const char* const kA = "\x82\xa0";  // あ

// Fonts is built over the fixture's own settings and system data, so a test that changes
// system.globalFlags or a slot sees the change the next time a glyph is rendered. Members are
// built in declaration order: settings and system come before fonts, and set comes before layer.
class GlyphsTest : public ::testing::Test {
protected:
    // The layer is made visible here because the composition test expects its sprites to appear in
    // the frame.
    GlyphsTest() { layer.visible = true; }

    // Places a glyph at 0,0 on the fixture's layer, checks that a sprite and its rendered image
    // both exist, and returns the sprite for the test to inspect or move.
    graphics::Sprite& place(const TextColours& colours, const char* character = kA, int32_t slot = 0) {
        graphics::Sprite* sprite = fonts.placeCharacter(layer, slot, colours, 0, 0, character);
        EXPECT_NE(sprite, nullptr);
        EXPECT_NE(sprite->sourceSurface, nullptr);
        return *sprite;
    }
    // The colour of the most inked pixel of a glyph (as 0x00RRGGBB).
    static uint32_t inkColour(const graphics::Sprite& sprite) {
        const graphics::Surface& image = *sprite.sourceSurface;
        uint32_t best = 256, colour = 0;
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x)
                if ((image.alphaPixel(x, y) & 0xFF) < best) best = image.alphaPixel(x, y) & 0xFF, colour = image.pixel(x, y);
        return colour;
    }
    // Plain text gives only the values 0 and 255, while smoothed edges give values in between. One
    // such pixel is enough to tell the two apart.
    static bool hasPartialCoverage(const graphics::Sprite& sprite) {
        const graphics::Surface& image = *sprite.sourceSurface;
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x)
                if (uint32_t a = image.alphaPixel(x, y) & 0xFF; a != 0 && a != 255) return true;
        return false;
    }

    files::EngineSettings settings;
    saved::SystemData system;
    Fonts fonts{settings, system};
    graphics::LayerSet set{64, 64};
    graphics::Layer& layer = set.create(10);
};

// With effect 0 in the colours, the default effect applies. A nonzero effect, here kPlain,
// overrides the default.
TEST_F(GlyphsTest, DefaultEffectDecidesPlainOrSmoothText) {
    fonts.setDefaultEffect(kPlain);
    EXPECT_FALSE(hasPartialCoverage(place({0xFFFFFF, 0})));
    fonts.setDefaultEffect(kSmooth);
    EXPECT_TRUE(hasPartialCoverage(place({0xFFFFFF, 0})));
    EXPECT_FALSE(hasPartialCoverage(place({0xFFFFFF, kPlain}))) << "a glyph's own effect wins";
}

// A value with 0xFF in its high byte refers to the GlobalFlag named by its low bits. Here
// 0xFF000005 reads flag 5 when the glyph is rendered, so after the flag changes, renderGlyph draws
// the new colour. Flag 99999 lies past the flags and falls back to white.
TEST_F(GlyphsTest, ColoursResolveWhenRendered) {
    system.globalFlags[5] = 0x0000FF;  // red
    graphics::Sprite& sprite = place({int32_t(0xFF000005), kSmooth});
    EXPECT_EQ(inkColour(sprite), 0xFF0000u);
    system.globalFlags[5] = 0x00FF00;
    fonts.renderGlyph(sprite);
    EXPECT_EQ(inkColour(sprite), 0x00FF00u) << "the sprite keeps the reference, not the colour";
    EXPECT_EQ(inkColour(place({-1, kSmooth})), 0xFFFFFFu) << "-1 is the default white";
    EXPECT_EQ(inkColour(place({int32_t(0xFF000000 + 99999), kSmooth})), 0xFFFFFFu) << "beyond the flags";
}

TEST_F(GlyphsTest, ShadowColourComesFromTheDefaultsUnlessGiven) {
    fonts.setDefaultShadowColour(0xFF0000);  // blue
    // The bottom-right pixel is covered only by the shadow copy, which is drawn offset down and to
    // the right.
    auto shadowPixel = [](const graphics::Sprite& s) { return s.sourceSurface->pixel(s.width - 1, s.height - 1); };
    // A shadow colour of -1 takes the default set just above. An explicit colour wins over the
    // default.
    EXPECT_EQ(shadowPixel(place({0xFFFFFF, kShadow, -1})), 0x0000FFu);
    EXPECT_EQ(shadowPixel(place({0xFFFFFF, kShadow, 0x00FF00})), 0x00FF00u);
    fonts.setDefaultShadowColour(-1);
    EXPECT_EQ(shadowPixel(place({0xFFFFFF, kShadow, -1})), 0x000000u) << "a default of -1 is drawn black";
}

// Five placements leave four cache entries. The repeat reuses the first entry, and the changed
// colour, effect and character each add one.
TEST_F(GlyphsTest, RenderedImagesAreCachedBySlotCharacterColourAndEffect) {
    place({0xFFFFFF, kSmooth});
    place({0xFFFFFF, kSmooth});
    EXPECT_EQ(fonts.cachedGlyphs(), 1u);
    place({0x0000FF, kSmooth});
    place({0xFFFFFF, kBorder});
    place({0xFFFFFF, kSmooth}, "A");
    EXPECT_EQ(fonts.cachedGlyphs(), 4u);

    int32_t before = place({0xFFFFFF, kSmooth}).height;
    // Redefining slot 0 with height 40 must bypass the cached image, or the height would stay at
    // `before`.
    fonts.setSlot(0, definedSlot("", 40, 0, 400));
    EXPECT_GT(place({0xFFFFFF, kSmooth}).height, before) << "a redefined slot renders afresh";
}

// Each slot sets only the size fields, and the assertions show the sign of the height choosing
// what the number measures.
TEST_F(GlyphsTest, HeightSignChoosesCellOrCharacterHeight) {
    fonts.setSlot(1, definedSlot("", 24, 0, 0));
    fonts.setSlot(2, definedSlot("", -24, 0, 0));
    fonts.setSlot(3, definedSlot("", -24, 12, 0));
    EXPECT_EQ(place({0xFFFFFF, kPlain}, kA, 1).height, 24) << "positive: the cell";
    EXPECT_EQ(place({0xFFFFFF, kPlain}, kA, 2).width, 24) << "negative: the character's em";
    EXPECT_EQ(place({0xFFFFFF, kPlain}, kA, 3).width, 12) << "the width is a full-width character's";
}

TEST_F(GlyphsTest, BoldIsWiderInkThanNormal) {
    // Counts pixels that are more than half inked, with coverage under 128.
    auto inked = [](const graphics::Sprite& s) {
        int count = 0;
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) count += (s.sourceSurface->alphaPixel(x, y) & 0xFF) < 128;
        return count;
    };
    fonts.setSlot(1, definedSlot("", -24, 0, 400));
    fonts.setSlot(2, definedSlot("", -24, 0, 700));
    // Bold must beat normal by over ten percent in integer terms. For example, 500 normal pixels
    // means bold needs more than 550.
    EXPECT_GT(inked(place({0xFFFFFF, kSmooth}, kA, 2)), inked(place({0xFFFFFF, kSmooth}, kA, 1)) * 11 / 10);
}

TEST_F(GlyphsTest, MeasureLeavesOutRubyAndKeepTogetherMarkup) {
    // Two full-width characters, then ruby over them and a keep-together mark.
    const char* text = "\x82\xa0\x82\xa2@r(2,\x82\xa9\x82\xf1)@m(2)";
    // Slot 0 gives 24 per full-width character, so the two characters measure 48 by 24. The markup
    // adds no width.
    EXPECT_EQ(fonts.measure(0, text), (TextSize{48, 24}));
    fonts.setSlot(1, FontSlot{-24, 0, 0, "", 0, 30});
    TextSize measured = fonts.measure(1, text);
    EXPECT_EQ(measured.width, place({0xFFFFFF, kPlain}, "\x82\xa0\x82\xa2", 1).width) << "without a pitch: the face's extent";
    // The six characters of "A@x(1)" are each measured 12 wide, giving 72.
    EXPECT_EQ(fonts.measure(0, "A@x(1)"), (TextSize{6 * 12, 24})) << "other markup is measured as text";
}

TEST_F(GlyphsTest, HugeSizesAreLimited) {
    // Both extremes go into both size fields. The sprite must come out no larger than 300 a side.
    // The measured height is bounded by max(size, 300), which is 300 for INT32_MIN.
    for (int32_t size : {INT32_MAX, INT32_MIN}) {
        fonts.setSlot(1, definedSlot("", size, size, 0));
        graphics::Sprite* sprite = fonts.placeCharacter(layer, 1, {0xFFFFFF, kBorder}, 0, 0, kA);
        ASSERT_NE(sprite, nullptr);
        EXPECT_LE(sprite->width, 300) << size;
        EXPECT_LE(sprite->height, 300) << size;
        EXPECT_LE(fonts.measure(1, "\x82\xa0").height, std::max(size, 300)) << size;
    }
}

TEST_F(GlyphsTest, OutOfRangeSlotsDrawWithSlotZero) {
    fonts.setSlot(0, definedSlot("", -30, 0, 0));
    // Slot 77 is undefined, so slot 0's -30 applies and the em width is 30.
    EXPECT_EQ(place({0xFFFFFF, kPlain}, kA, 77).width, 30);
}

// Builds an 8 x 4 black alpha surface with a table of three cell records.
graphics::Surface imageFont() {
    graphics::Surface font;
    font.create(8, 4);
    font.fill(0x000000);
    font.createAlphaImage();
    font.setKind(graphics::SurfaceKind::Alpha);
    // Two cells side by side, 4 x 4 each, then one 2 x 2 cell.
    std::vector<uint8_t> table(3 * graphics::kCellRecordSize, 0);
    // Writes `value` little-endian into four-byte word `word` of record `record`, taking each
    // record as 32 bytes.
    auto put = [&](size_t record, size_t word, int32_t value) {
        for (size_t i = 0; i < 4; ++i) table[record * 32 + word * 4 + i] = uint8_t(uint32_t(value) >> (8 * i));
    };
    put(0, 2, 4), put(0, 3, 4);
    put(1, 0, 4), put(1, 2, 4), put(1, 3, 4);
    put(2, 0, 6), put(2, 2, 2), put(2, 3, 2);
    font.loadCellTable(table);
    return font;
}

TEST_F(GlyphsTest, ImageGlyphsShowTheirCellOrNothing) {
    fonts.setImageFont(ImageFont::Graphic, imageFont());
    // Cell 2 is placed at 5,6 and takes the 2 x 2 size from its record.
    graphics::Sprite* cell = fonts.placeImageGlyph(layer, ImageFont::Graphic, 2, {}, 5, 6);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ((std::array{cell->x, cell->y, cell->width, cell->height}), (std::array{5, 6, 2, 2}));
    EXPECT_EQ(cell->type, graphics::SpriteType::GraphicFontGlyph);
    // Index 3 lies past the three records and -1 lies before them. Neither gives a sprite.
    for (int32_t n : {3, -1}) EXPECT_EQ(fonts.placeImageGlyph(layer, ImageFont::Graphic, n, {}, 0, 0), nullptr) << n;
    EXPECT_EQ(fonts.placeImageGlyph(layer, ImageFont::Original, 0, {}, 0, 0), nullptr) << "no original font loaded";

    // Swapping in an empty surface must not shrink a sprite already placed.
    fonts.setImageFont(ImageFont::Graphic, graphics::Surface());
    EXPECT_EQ(cell->width, 2) << "a glyph keeps its cell when the font is replaced";
}

TEST_F(GlyphsTest, ComposedGlyphsBlendByCoverageAndFontGlyphsTakeTheirColour) {
    // Without this pointer, compose has no source for the glyph sprites' images.
    set.glyphs = &fonts;
    system.globalFlags[3] = 0x0000FF;  // red
    fonts.setImageFont(ImageFont::Original, imageFont());
    ASSERT_NE(fonts.placeImageGlyph(layer, ImageFont::Original, 0, {int32_t(0xFF000003)}, 0, 0), nullptr);
    graphics::Sprite& glyph = place({0x00FF00, kPlain});
    // Moved to x = 20 so that it does not overlap the 4 x 4 image glyph at the origin.
    glyph.x = 20;

    graphics::Surface frame;
    frame.create(64, 64);
    frame.fill(0xFFFFFF);
    graphics::compose(set, frame, {0, 0, 64, 64});
    EXPECT_EQ(frame.pixel(1, 1), 0xFF0000u) << "the font glyph in GlobalFlag[3]'s colour";
    // Both flags must end up set, so the loop cannot pass without checking an inked pixel and a
    // bare one. kPlain gives no partial coverage, so every pixel is either text colour or
    // background.
    bool green = false, white = false;
    for (int32_t y = 0; y < glyph.height; ++y) {
        for (int32_t x = 0; x < glyph.width; ++x) {
            bool ink = (glyph.sourceSurface->alphaPixel(x, y) & 0xFF) == 0;
            (ink ? green : white) = true;
            EXPECT_EQ(frame.pixel(20 + x, y), ink ? 0x00FF00u : 0xFFFFFFu) << x << "," << y;
        }
    }
    EXPECT_TRUE(green && white);
}

TEST_F(GlyphsTest, GlyphsRestoredFromASaveAreRenderedAgain) {
    system.globalFlags[2] = 0x0000FF;
    fonts.setImageFont(ImageFont::Graphic, imageFont());
    // The shadow glyph refers to flag 2 and is placed before the image glyph, so it is sprite 0
    // after the restore.
    graphics::Sprite& original = place({int32_t(0xFF000002), kShadow, 0x00FF00});
    ASSERT_NE(fonts.placeImageGlyph(layer, ImageFont::Graphic, 2, {}, 9, 9), nullptr);
    std::vector<uint8_t> file;
    testing::saveLayer(layer, file);

    // The flag changes between save and restore. The restored glyph's ink follows the new value,
    // showing that it is rendered again rather than copied.
    system.globalFlags[2] = 0xFF0000;  // blue by the time the game is loaded
    graphics::LayerSet loaded(64, 64);
    loaded.glyphs = &fonts;
    graphics::Layer& restored = loaded.create(10);
    ASSERT_TRUE(testing::restoreLayer(restored, file, 0));
    ASSERT_EQ(restored.sprites().size(), 2u);
    const graphics::Sprite& text = *restored.sprites()[0];
    ASSERT_NE(text.sourceSurface, nullptr);
    // The re-rendered image must match the original's size, and the image glyph keeps its 2-pixel
    // cell width.
    EXPECT_EQ((std::array{text.width, text.height}), (std::array{original.width, original.height}));
    EXPECT_EQ(inkColour(text), 0x0000FFu);
    EXPECT_EQ(restored.sprites()[1]->width, 2) << "the image glyph's cell";
}

}  // namespace
}  // namespace qeli::text
