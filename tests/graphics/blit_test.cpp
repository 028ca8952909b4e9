/*
 * Tests the blit functions on small Surfaces built by solid and fillAlpha. One group of tests
 * checks clipping: negative destinations, sources shorter than asked for, and clip rectangles.
 * Another checks how each SurfaceKind of source blends: Opaque is weighted by the transparency
 * argument, Alpha by a per-channel alpha image, ColourKey by its bottom-left pixel, and Additive
 * and Subtractive by a mask. Shadow, through-mask and stretch blits are covered too. The last
 * tests compare each vector row blend with its scalar reference, on both code paths chosen by
 * limitAlphaBlendToSse2.
 */
#include "graphics/blit.h"

#include <gtest/gtest.h>

#include <random>

#include "graphics/pixel_rows.h"

namespace qeli::graphics {
namespace {

// The kind is set after the pixels are filled. setPixel and setKind are the only steps between
// creating and returning the surface.
Surface solid(int32_t width, int32_t height, uint32_t pixel, SurfaceKind kind = SurfaceKind::Opaque) {
    Surface s;
    EXPECT_TRUE(s.create(width, height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) s.setPixel(x, y, pixel);
    s.setKind(kind);
    return s;
}

// In a void helper a failing ASSERT only returns from the helper, so the calling test goes on and
// fails later on the pixels.
void fillAlpha(Surface& s, uint32_t value) {
    ASSERT_TRUE(s.createAlphaImage());
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x) s.setAlphaPixel(x, y, value);
}

TEST(Blit, NegativeDestinationDrawsTheVisiblePartShifted) {
    // The source holds 10 * y + x + 1 at each pixel, so a value names its source row and column.
    Surface dst = solid(4, 4, 0);
    Surface src = solid(3, 3, 0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) src.setPixel(x, y, uint32_t(10 * y + x + 1));
    // Drawing at (-1, -2) drops the first source column and the first two source rows. Destination
    // (0, 0) therefore gets source (1, 2), which is 10 * 2 + 1 + 1 = 22. Column 2 and row 1 stay 0
    // because the source has nothing there.
    blit(dst, -1, -2, src, 0, 0, 3, 3, 0);
    EXPECT_EQ(dst.pixel(0, 0), 22u);  // source (1, 2)
    EXPECT_EQ(dst.pixel(1, 0), 23u);
    EXPECT_EQ(dst.pixel(2, 0), 0u);
    EXPECT_EQ(dst.pixel(0, 1), 0u);
}

TEST(Blit, FullWidthRowsLandOnTheirRows) {
    Surface src = solid(3, 3, 0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) src.setPixel(x, y, uint32_t(10 * y + x + 1));
    Surface dst = solid(3, 5, 0);
    // A height of 3 from row 1 runs past the 3-row source, so only two rows are drawn and
    // destination row 4 keeps 0.
    blit(dst, 0, 2, src, 0, 1, 3, 3, 0);  // source rows 1 and 2 to destination rows 2 and 3
    EXPECT_EQ(dst.pixel(0, 1), 0u);
    EXPECT_EQ(dst.pixel(0, 2), 11u);
    EXPECT_EQ(dst.pixel(2, 3), 23u);
    EXPECT_EQ(dst.pixel(2, 4), 0u);
}

TEST(Blit, ClipRectangleLimitsTheDrawing) {
    Surface dst = solid(8, 8, 0);
    Surface src = solid(8, 8, 0x123456);
    // Only 4 pixels are drawn, including (2, 3) and (3, 4), so the rectangle covers x from 2 to 3
    // and y from 3 to 4.
    blitClipped(dst, 0, 0, src, 0, 0, 8, 8, Rect{2, 3, 4, 5}, 0);
    int drawn = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) drawn += dst.pixel(x, y) == 0x123456;
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(dst.pixel(2, 3), 0x123456u);
    EXPECT_EQ(dst.pixel(3, 4), 0x123456u);
}

TEST(Blit, OpaqueTransparencyWeights) {
    Surface src = solid(1, 1, 0xFF000000u | 0x00C86400);  // red 200, green 100, blue 0
    Surface dst = solid(1, 1, 0x000000FF);
    blit(dst, 0, 0, src, 0, 0, 1, 1, 0);
    EXPECT_EQ(dst.pixel(0, 0), 0xFFC86400u) << "a plain copy keeps the spare byte";
    dst = solid(1, 1, 0x000000FF);
    blit(dst, 0, 0, src, 0, 0, 1, 1, 255);  // weight 254: the source still shows faintly
    // The formula in the comment below gives blue 0 + floor(255 * 254 / 256) = 253 (0xFD) and red
    // 200 + floor(-200 * 254 / 256) = 1. Once a weight applies, the spare byte comes out as 0.
    EXPECT_EQ(dst.pixel(0, 0), 0x000100FDu);
    dst = solid(1, 1, 0x000000FF);
    blit(dst, 0, 0, src, 0, 0, 1, 1, 128);  // weight 127: 200 + floor(-200 * 127 / 256) = 100
    EXPECT_EQ(dst.pixel(0, 0), uint32_t(100 << 16 | 50 << 8 | 126));
}

// An all-white alpha image leaves the destination untouched, and an all-black one copies the
// source exactly.
TEST(Blit, AlphaImageWhiteKeepsAndBlackCopies) {
    Surface src = solid(5, 2, 0x00336699, SurfaceKind::Alpha);
    fillAlpha(src, 0x00FFFFFF);
    Surface dst = solid(5, 2, 0x00ABCDEF);
    blit(dst, 0, 0, src, 0, 0, 5, 2, 0);
    EXPECT_EQ(dst.pixel(4, 1), 0x00ABCDEFu);
    fillAlpha(src, 0);
    blit(dst, 0, 0, src, 0, 0, 5, 2, 0);
    EXPECT_EQ(dst.pixel(4, 1), 0x00336699u);
}

TEST(Blit, AlphaImageWeightsEachChannelByItsOwnByte) {
    Surface src = solid(1, 1, 0x00000000, SurfaceKind::Alpha);
    fillAlpha(src, 0x00FF7F00);  // red transparent, green half, blue opaque
    Surface dst = solid(1, 1, 0x00FFFFFF);
    // Green is 0 + 255 * 128 / 256 = 127 (0x7F). Blue has weight 1 and stays 0, and red has weight
    // 256 and keeps the destination's 0xFF.
    blit(dst, 0, 0, src, 0, 0, 1, 1, 0);
    EXPECT_EQ(dst.pixel(0, 0), 0x00FF7F00u);  // weights t + 1: 256, 128, 1
}

TEST(Blit, ColourKeyFromTheBottomLeftPixelIgnoresTheSpareByte) {
    Surface src = solid(3, 2, 0x00FF00FF, SurfaceKind::ColourKey);
    src.setPixel(0, 1, 0x77FF00FF);  // bottom-left, the key
    src.setPixel(1, 0, 0x00112233);
    src.setPixel(2, 0, 0x99FF00FF);
    Surface dst = solid(3, 2, 0x00000001);
    // Pixel (2, 0) differs from the key only in its spare byte and is skipped. Pixel (1, 0) comes
    // out unchanged even though the transparency argument is 100.
    blit(dst, 0, 0, src, 0, 0, 3, 2, 100);
    EXPECT_EQ(dst.pixel(1, 0), 0x00112233u);
    EXPECT_EQ(dst.pixel(2, 0), 0x00000001u);
    EXPECT_EQ(dst.pixel(0, 1), 0x00000001u);
}

TEST(Blit, AdditiveAndSubtractiveSelectByTheMask) {
    struct Case {
        SurfaceKind kind;
        uint32_t mask, expected;
    } cases[] = {
        {SurfaceKind::Additive, 0x00FFFFFF, 0x00805030},
        {SurfaceKind::Additive, 0x00000000, 0x00A0A0A0},
        {SurfaceKind::Additive, 0x00404040, 0x00FFF0D0},  // the grey level does not weight the sum
        {SurfaceKind::Subtractive, 0x00808080, 0x00210000},
        {SurfaceKind::Subtractive, 0xAAFFFFFF, 0x00805030},  // only the colour bits say "skip"
    };
    for (const Case& c : cases) {
        Surface src = solid(1, 1, 0x00A0A0A0, c.kind);
        fillAlpha(src, c.mask);
        Surface dst = solid(1, 1, 0x00805030);
        blit(dst, 0, 0, src, 0, 0, 1, 1, 0);
        EXPECT_EQ(dst.pixel(0, 0), c.expected) << std::hex << c.mask;
    }
}

// Weight 0 turns the covered pixel black, and weight 128 halves each channel: 0x80, 0x40 and 0x20
// become 0x40, 0x20 and 0x10. In the keyed source the only row is also the bottom row, so (0, 0)
// holds the key and casts no shadow.
TEST(Blit, ShadowDarkensUnderTheShape) {
    Surface dst = solid(2, 1, 0x00804020);
    Surface opaque = solid(1, 1, 0x00FFFFFF);
    blitShadow(dst, 0, 0, opaque, 0, 0, 1, 1, 0);
    EXPECT_EQ(dst.pixel(0, 0), 0u);
    dst = solid(2, 1, 0x00804020);
    blitShadow(dst, 0, 0, opaque, 0, 0, 1, 1, 129);  // weight 128: halves
    EXPECT_EQ(dst.pixel(0, 0), 0x00402010u);
    Surface keyed = solid(2, 1, 0x00FF00FF, SurfaceKind::ColourKey);
    keyed.setPixel(1, 0, 0x00123456);
    dst = solid(2, 1, 0x00804020);
    blitShadowClipped(dst, 0, 0, keyed, 0, 0, 2, 1, Rect{0, 0, 2, 1}, 0);
    EXPECT_EQ(dst.pixel(0, 0), 0x00804020u);
    EXPECT_EQ(dst.pixel(1, 0), 0u);
}

TEST(Blit, ThroughMaskBlendsWithTheOldPixelPerChannel) {
    Surface mask = solid(3, 1, 0x00FFFFFF);
    mask.setPixel(1, 0, 0);
    mask.setPixel(2, 0, 0x00FF8000);
    Surface src = solid(3, 1, 0x00FFFFFF);
    Surface dst = solid(3, 1, 0x00000000);
    blitThroughMask(dst, 0, 0, src, 0, 0, 3, 1, 0, mask);
    EXPECT_EQ(dst.pixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(dst.pixel(1, 0), 0u);
    // A white mask pixel gives the source exactly. A partial mask scales each channel: 255 * 255 /
    // 256 rounds down to 0xFE and 255 * 128 / 256 to 0x7F.
    EXPECT_EQ(dst.pixel(2, 0), 0x00FE7F00u);
}

TEST(StretchBlit, KeepsFlatColoursAndAveragesWhenShrinking) {
    Surface src = solid(4, 4, 0x00204060);
    Surface dst = solid(10, 10, 0);
    // The 4x4 source fills the 8x8 area from (1, 1) to (8, 8), and (9, 9) outside it stays 0.
    EXPECT_TRUE(stretchBlit(dst, 1, 1, 8, 8, src, 0, 0, 4, 4));
    EXPECT_EQ(dst.pixel(1, 1), 0x00204060u);
    EXPECT_EQ(dst.pixel(8, 8), 0x00204060u);
    EXPECT_EQ(dst.pixel(9, 9), 0u);
    Surface stripes = solid(4, 1, 0);
    stripes.setPixel(1, 0, 0x00FFFFFF);
    stripes.setPixel(3, 0, 0x00FFFFFF);
    Surface half = solid(2, 1, 0);
    EXPECT_TRUE(stretchBlit(half, 0, 0, 2, 1, stripes, 0, 0, 4, 1));
    // Each output pixel averages one black and one white pixel, and 127.5 is rounded up to 0x80.
    EXPECT_EQ(half.pixel(0, 0), 0x00808080u);
    Surface alpha = solid(1, 1, 0, SurfaceKind::Alpha);
    // An Alpha source is refused and the call returns false.
    EXPECT_FALSE(stretchBlit(dst, 0, 0, 2, 2, alpha, 0, 0, 1, 1));
}

// The vector blend is the one every frame uses; it must give the reference's bytes on any data,
// every row length (for the tails), and with and without transparency.
TEST(AlphaBlendRow, VectorPathsMatchTheScalarReference) {
    // A fixed seed keeps the random rows the same on every run.
    std::mt19937 random(6);
    for (bool sse2Only : {false, true}) {
        limitAlphaBlendToSse2(sse2Only);
        for (int32_t count : {1, 3, 4, 7, 8, 9, 31, 640}) {
            size_t n = static_cast<size_t>(count);
            std::vector<uint32_t> src(n), alpha(n), dst(n);
            for (uint32_t transparency : {0u, 1u, 77u, 254u, 255u}) {
                for (size_t i = 0; i < n; ++i) src[i] = random(), alpha[i] = random(), dst[i] = random();
                // In rows longer than 2, the alpha values of all ones and of zero are always
                // present alongside the random values.
                if (count > 2) alpha[0] = 0xFFFFFFFF, alpha[1] = 0;
                std::vector<uint32_t> expected = dst;
                blendAlphaRowScalar(expected.data(), src.data(), alpha.data(), count, transparency);
                blendAlphaRow(dst.data(), src.data(), alpha.data(), count, transparency);
                ASSERT_EQ(dst, expected) << alphaBlendPath() << " count " << count << " g " << transparency;
            }
        }
    }
    // The vector path is restored so that later tests run with the default choice.
    limitAlphaBlendToSse2(false);
}

TEST(AlphaBlendRow, UniformVectorPathMatchesTheScalarReference) {
    std::mt19937 random(7);
    std::vector<uint32_t> src(67), dst(67);
    for (bool sse2Only : {false, true}) {
        limitAlphaBlendToSse2(sse2Only);
        // The weights include 256, one past the largest 8-bit value.
        for (uint32_t weight : {0u, 1u, 2u, 128u, 254u, 255u, 256u}) {
            for (size_t i = 0; i < src.size(); ++i) src[i] = random(), dst[i] = random();
            std::vector<uint32_t> expected = dst;
            blendUniformRowScalar(expected.data(), src.data(), 67, weight);
            blendUniformRow(dst.data(), src.data(), 67, weight);
            ASSERT_EQ(dst, expected) << alphaBlendPath() << " " << weight;
        }
    }
    limitAlphaBlendToSse2(false);
}

TEST(AlphaBlendRow, PerPixelWeightsMatchTheScalarReference) {
    std::mt19937 random(9);
    std::vector<uint32_t> src(67), to(67), out(67), expected(67);
    std::vector<uint16_t> weights(67);
    for (size_t i = 0; i < src.size(); ++i) src[i] = random(), to[i] = random(), weights[i] = uint16_t(random() % 257);
    weights[0] = 0;
    weights[1] = 256;
    mixWeightedRowScalar(expected.data(), src.data(), to.data(), weights.data(), 67);
    mixWeightedRow(out.data(), src.data(), to.data(), weights.data(), 67);
    EXPECT_EQ(out, expected);
    // A weight of 256 gives the "to" pixel with its spare byte cleared.
    EXPECT_EQ(out[1], to[1] & 0xFFFFFF);
}

}  // namespace
}  // namespace qeli::graphics
