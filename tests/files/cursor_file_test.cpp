/*
 * Checks parseCursorFile and loadCursorFile against still and animated cursors made by the test
 * writers. halfRed draws a known pattern so that decoded pixels can be checked at fixed spots, and
 * pixel indexes a decoded frame's RGBA rows from the top. A parsed cursor holds frames plus steps,
 * each step naming a frame and a duration; a still cursor has one of each. Loading goes through
 * the file layer, so a cursor is found in an archive by case-folded name, and a missing or broken
 * file yields nothing.
 */
#include <gtest/gtest.h>

#include "files/archive_writer.h"
#include "files/cursor_file.h"
#include "support/cursor_writer.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::files {
namespace {

using testing::CursorImageSpec;

// A w x h image: opaque red on the left half, transparent on the right, a white pixel at (0, 0).
CursorImageSpec halfRed(int w, int h, int bits) {
    // Hot spot (3, 4) with 4 RGBA bytes a pixel. Only the red and alpha bytes of the left half are
    // set; the rest stay zero, so the right half is transparent.
    CursorImageSpec image{w, h, 3, 4, bits, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = 255, px[3] = 255;
        }
    // Only (0, 0) is white. Reading it back at (0, 0) after decoding shows that the bottom-up rows
    // were flipped.
    image.rgba[0] = image.rgba[1] = image.rgba[2] = 255;
    return image;
}

// Frames are width pixels a row at 4 bytes a pixel, so (x, y) starts at byte (y * width + x) * 4.
const uint8_t* pixel(const platform::CursorFrame& f, int x, int y) {
    return &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
}

TEST(CursorFileTest, DecodesStillCursorsOfBothDepths) {
    for (int bits : {32, 1}) {
        auto cursor = parseCursorFile(testing::buildCursorFile({halfRed(32, 32, bits)}));
        ASSERT_TRUE(cursor) << bits;
        ASSERT_EQ(cursor->frames.size(), 1u);
        ASSERT_EQ(cursor->steps.size(), 1u);
        const auto& f = cursor->frames[0];
        EXPECT_EQ(f.width, 32);
        EXPECT_EQ(f.hotX, 3);
        EXPECT_EQ(f.hotY, 4);
        EXPECT_EQ(pixel(f, 0, 0)[1], 255) << "white at the top left: rows are stored bottom-up";
        EXPECT_EQ(pixel(f, 31, 31)[3], 0) << "transparent right half";
        EXPECT_EQ(pixel(f, 1, 31)[3], 255);
        // A 1-bit image has only black and white: the writer made the red half white there.
        EXPECT_EQ(pixel(f, 1, 31)[0], 255);
        // Green is 0 in the 32-bit red pixel and 255 in the 1-bit one, where red became white.
        EXPECT_EQ(pixel(f, 1, 31)[1], bits == 32 ? 0 : 255);
    }
}

// Of a 16 and a 32 pixel image, the 32 pixel one is taken. A file written with type 1 is read as
// an icon, and its hot spot is the middle: 16 / 2 = 8.
TEST(CursorFileTest, PrefersTheImageNearestThirtyTwoPixels) {
    auto cursor = parseCursorFile(testing::buildCursorFile({halfRed(16, 16, 32), halfRed(32, 32, 32)}));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->frames[0].width, 32);
    auto icon = parseCursorFile(testing::buildCursorFile({halfRed(16, 16, 32)}, 1));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frames[0].hotX, 8) << "icons used as cursors point at their middle";
}

// Two frames, three steps, rates {6, 12, 3} in sixtieths and sequence {1, 0, 1}. Thus 6 / 60 s is
// 100 ms, 12 gives 200 ms and 3 gives 50 ms. With neither rates nor sequence, the steps follow the
// frames in order at the shared rate of 30, which is 500 ms.
TEST(CursorFileTest, DecodesAnimatedCursorsWithRatesAndSequence) {
    auto a = testing::buildCursorFile({halfRed(32, 32, 32)});
    auto b = testing::buildCursorFile({halfRed(32, 32, 1)});
    auto ani = parseCursorFile(testing::buildAnimatedCursor({a, b}, 3, 6, {6, 12, 3}, {1, 0, 1}));
    ASSERT_TRUE(ani);
    ASSERT_EQ(ani->frames.size(), 2u);
    ASSERT_EQ(ani->steps.size(), 3u);
    EXPECT_EQ(ani->steps[0].frame, 1u);
    EXPECT_EQ(ani->steps[0].durationMs, 100u);  // rates are in 1/60 s
    EXPECT_EQ(ani->steps[1].frame, 0u);
    EXPECT_EQ(ani->steps[1].durationMs, 200u);
    EXPECT_EQ(ani->steps[2].durationMs, 50u);

    auto plain = parseCursorFile(testing::buildAnimatedCursor({a, b}, 2, 30, {}, {}));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->steps.size(), 2u);
    EXPECT_EQ(plain->steps[1].frame, 1u);
    EXPECT_EQ(plain->steps[1].durationMs, 500u);
}

TEST(CursorFileTest, RejectsWhatIsNoCursor) {
    auto good = testing::buildCursorFile({halfRed(32, 32, 32)});
    // Only the first 60 bytes of a valid cursor are kept, so the file ends before its image is
    // complete.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    EXPECT_FALSE(parseCursorFile(truncated));
    EXPECT_FALSE(parseCursorFile(testing::bytesOf("not a cursor at all")));
    // Every step points at a frame that does not exist.
    EXPECT_FALSE(parseCursorFile(testing::buildAnimatedCursor({good}, 2, 6, {}, {5, 7})));
}

class CursorLoadTest : public testing::EngineTest {};

// The member is stored as "cursor\arrow.cur" and asked for with other letter case.
TEST_F(CursorLoadTest, LoadsACursorFromAnArchive) {
    testing::writeFile("data01.qlc",
                       buildArchive({{"cursor\\arrow.cur", testing::buildCursorFile({halfRed(32, 32, 32)})}}));
    EXPECT_TRUE(loadCursorFile(files, "CURSOR\\Arrow.cur"));
    EXPECT_FALSE(loadCursorFile(files, "cursor\\missing.cur"));
    testing::writeFile("broken.ani", "RIFF");
    EXPECT_FALSE(loadCursorFile(files, "broken.ani"));
}

}  // namespace
}  // namespace qeli::files
