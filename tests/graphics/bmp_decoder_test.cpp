/*
 * Tests decodeBmp on files made by another writer and checks them against PNG copies decoded by
 * decodePng. It also checks top-down copies against their bottom-up originals. Further fixtures
 * built with bmpFile cover RLE4 data, 16-bit pixels and damaged headers. A failed decode carries a
 * reason string, which the tests compare exactly.
 */
#include "graphics/bmp_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/png_decoder.h"
#include "support/picture_writer.h"

namespace qeli::graphics {
namespace {

using testing::BmpFixture;
using testing::bmpFile;

// Reads the whole fixture in binary mode, so bytes such as CR and LF reach the decoder unchanged.
std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(QELI_SOURCE_DIR) + "/tests/graphics/fixtures/bmp/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sizes are checked with ASSERT first, so the loop never indexes past the shorter pixel list.
// Only the low 24 bits are compared, so the spare byte may differ. The check stops at the first
// pixel that differs.
void expectSameColours(const DecodedImage& actual, const DecodedImage& expected, const std::string& what) {
    ASSERT_EQ(actual.width, expected.width) << what;
    ASSERT_EQ(actual.height, expected.height) << what;
    for (size_t i = 0; i < actual.pixels.size(); ++i)
        ASSERT_EQ(actual.pixels[i] & 0xFFFFFF, expected.pixels[i] & 0xFFFFFF) << what << " pixel " << i;
}

// Files written by another program, in every depth, compare with the PNG that program decoded them to.
TEST(BmpDecoder, FilesFromAnotherWriterMatchTheirPngTwins) {
    for (const char* name : {"palette1", "palette4", "palette8", "rle8", "fields555", "fields565", "rgb24",
                             "fields32", "core24", "v5rgb24"}) {
        auto bmp = decodeBmp(readFixture(std::string(name) + ".bmp"));
        auto png = decodePng(readFixture(std::string(name) + ".png"));
        ASSERT_TRUE(bmp) << name;
        ASSERT_TRUE(png) << name;
        expectSameColours(*bmp, *png, name);
    }
}

TEST(BmpDecoder, TopDownFilesComeOutBottomUp) {
    for (const char* name : {"rgb24", "palette4", "fields565"}) {
        std::vector<uint8_t> file = readFixture(std::string(name) + ".bmp");
        // The top-down copy must decode to the same pixel order as the original, which shows that
        // rows are always stored bottom row first.
        auto flipped = decodeBmp(testing::topDownCopy(file));
        ASSERT_TRUE(flipped) << name;
        expectSameColours(*flipped, *decodeBmp(file), name);
    }
}

TEST(BmpDecoder, Rle4RunsDeltasAndRunsPastTheRow) {
    BmpFixture fixture;
    fixture.width = 4;
    fixture.height = 2;
    fixture.bitCount = 4;
    fixture.compression = 2;
    fixture.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Bottom row: a run of 6 alternating 1,2 (cut to the 4 pixels of the row), end of row.
    // Top row: delta 1 right, absolute run of 3 (3, 1, 2) padded to 16 bits, end of picture.
    fixture.pixels = {6, 0x12, 0, 0, 0, 2, 1, 0, 0, 3, 0x31, 0x20, 0, 1};
    auto image = decodeBmp(bmpFile(fixture));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00,  // bottom
                                                    0, 0x0000FF, 0xFF0000, 0x00FF00}));
}

TEST(BmpDecoder, SixteenBitsWithoutFieldsIs555) {
    BmpFixture fixture;
    fixture.width = 2;
    fixture.bitCount = 16;
    // In 5-5-5 layout, 0x7C1F has red bits 10 to 14 and blue bits 0 to 4 all set, and each 31 is
    // widened to 0xFF.
    fixture.pixels = {0x1F, 0x7C, 0xE0, 0x03};  // 0x7C1F: red 31, blue 31; 0x03E0: green 31
    auto image = decodeBmp(bmpFile(fixture));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF00FF, 0x00FF00}));
}

TEST(BmpDecoder, DamagedFilesFailCleanlyAndSayWhy) {
    BmpFixture wide;
    wide.width = 100000;
    wide.height = 100000;
    BmpFixture overflow;
    overflow.width = 0x7FFFFFFF;
    // The height is negative, yet the reason below shows 2147483647, so the size is reported with
    // the sign dropped.
    overflow.height = -0x7FFFFFFF;
    BmpFixture paletteBeyondFile;
    paletteBeyondFile.bitCount = 8;
    paletteBeyondFile.coloursUsed = 256;
    paletteBeyondFile.pixels = {0, 0, 0, 0};
    BmpFixture missingRows;
    missingRows.width = 3;
    missingRows.height = 3;
    missingRows.pixels.assign(12, 0);
    BmpFixture jpeg;
    jpeg.compression = 4;
    jpeg.pixels.assign(4, 0);
    BmpFixture rleTopDown;
    rleTopDown.height = -1;
    rleTopDown.bitCount = 8;
    rleTopDown.compression = 1;
    rleTopDown.pixels = {0, 1};
    BmpFixture sevenBits;
    sevenBits.bitCount = 7;
    sevenBits.pixels.assign(4, 0);
    BmpFixture shortInfo;
    shortInfo.infoSize = 20;
    struct Case {
        const BmpFixture& fixture;
        const char* reason;
    } cases[] = {
        {wide, "BMP: image of 100000x100000 pixels is larger than the limit"},
        {overflow, "BMP: image of 2147483647x2147483647 pixels is larger than the limit"},
        {missingRows, "BMP: pixel rows run past the end of the file"},
        {jpeg, "BMP: compression 4 (only none, RLE and bit fields are read)"},
        {rleTopDown, "BMP: run-length data in a top-down file"},
        {sevenBits, "BMP: 7 bits per pixel"},
        {shortInfo, "BMP: info header of 20 bytes"},
    };
    // ASSERT_FALSE ends the test at the first fixture that decodes, before the reason of the next
    // one is checked.
    for (const Case& c : cases) {
        auto image = decodeBmp(bmpFile(c.fixture));
        ASSERT_FALSE(image) << c.reason;
        EXPECT_EQ(image.reason(), c.reason);
    }
    // A palette said to hold 256 colours with no room for them before the pixels: those colours are black.
    auto image = decodeBmp(bmpFile(paletteBeyondFile));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0u);
    std::vector<uint8_t> cut = bmpFile(missingRows);
    // Every shorter prefix of a valid file must fail, down to an empty span, so no length can read
    // past the end.
    for (size_t size = 0; size < cut.size(); ++size)
        EXPECT_FALSE(decodeBmp(std::span(cut).first(size))) << size;
    EXPECT_EQ(decodeBmp(std::span(cut).first(20)).reason(), "BMP: file ends inside the header");
}

}  // namespace
}  // namespace qeli::graphics
