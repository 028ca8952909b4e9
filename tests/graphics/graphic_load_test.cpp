/*
 * Checks how graphics are read from bytes and files: the PNG decoder's handling of each colour
 * type, bit depth and interlacing, and its refusals with a stated reason. It also covers the
 * container that bundles a colour image, an alpha image and a cell table, the grouping of cell
 * records into characters, and the loader that logs failures and shows a box for broken files.
 * Helpers build small PNG and BMP files in memory and patch header bytes to reach each case. The
 * loader tests write files into the working folder and read error.log back from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "graphics/cell_table.h"
#include "graphics/graphic_container.h"
#include "graphics/graphic_decoding.h"
#include "graphics/graphic_loader.h"
#include "graphics/png_decoder.h"
#include "graphics/surface.h"
#include "platform/message_box.h"
#include "support/engine_fixture.h"
#include "support/picture_writer.h"

namespace qeli::graphics {
namespace {

using testing::PngFixture;
using testing::pngFile;

// Builds a one-row, two-pixel PNG of colour type 6 (RGBA) with colours (10,20,30) and (40,50,60)
// and the same alpha on both pixels, so a test can vary only the alpha.
std::vector<uint8_t> rgbaPng(uint8_t alpha) {
    PngFixture fixture;
    fixture.width = 2;
    fixture.colourType = 6;
    fixture.rows = {{10, 20, 30, alpha, 40, 50, 60, alpha}};
    return pngFile(fixture);
}

// Builds a 2 x 2, 24-bit BMP filled with one colour, each pixel written low byte first, which is
// blue, green, red in BMP order.
std::vector<uint8_t> smallBmp(uint32_t colour) {
    testing::BmpFixture fixture;
    fixture.width = 2;
    fixture.height = 2;
    for (int i = 0; i < 2; ++i) {
        for (int x = 0; x < 2; ++x) fixture.pixels.insert(fixture.pixels.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
        // Each 6-byte row gets two zero bytes because BMP rows are padded to a multiple of 4
        // bytes.
        fixture.pixels.insert(fixture.pixels.end(), {0, 0});
    }
    return testing::bmpFile(fixture);
}

// Each group of eight words becomes one cell record, encoded in the table format that the
// container and the graphics read.
std::vector<uint8_t> cellRecords(std::initializer_list<std::array<int32_t, 8>> records) {
    std::vector<CellRecord> cells;
    for (const auto& words : records) cells.push_back(CellRecord{words});
    return encodeCellTable(cells);
}

// An RGBA file yields an Alpha surface whose colour keeps the RGB and whose alpha image holds the
// inverse of the alpha as grey: 255 gives black and 0 gives white.
TEST(PngDecoder, AlphaChannelBecomesTheAlphaImage) {
    Surface s;
    ASSERT_TRUE(loadFromMemory(s, rgbaPng(255)));
    EXPECT_EQ(s.kind(), SurfaceKind::Alpha);
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(s.alphaPixel(1, 0) & 0xFFFFFF, 0u) << "opaque is black";
    // The same surface is loaded again, so the second load must replace the first one's alpha
    // image.
    ASSERT_TRUE(loadFromMemory(s, rgbaPng(0)));
    EXPECT_EQ(s.alphaPixel(1, 0) & 0xFFFFFF, 0xFFFFFFu) << "clear is white";
}

// Packs the header fields and raw rows of one test PNG.
PngFixture fixture(int width, int height, int colourType, int bitDepth, std::vector<std::vector<uint8_t>> rows) {
    PngFixture out;
    out.width = width;
    out.height = height;
    out.colourType = colourType;
    out.bitDepth = bitDepth;
    out.rows = std::move(rows);
    return out;
}

TEST(PngDecoder, EveryColourTypeComesOutAsColours) {
    // At 2 bits, four grey pixels share one byte, the first in the top bits: 00 01 10 11 gives
    // levels 0 to 3, scaled so that 1 is 0x55 and 3 is 0xFF.
    PngFixture grey2 = fixture(4, 1, 0, 2, {{0b00011011}});
    // The indices read 3, 2, 1, 0, so pixel 0 takes palette entry 3 and pixel 3 takes entry 0.
    PngFixture palette2 = fixture(4, 1, 3, 2, {{0b11100100}});
    palette2.palette = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    // Grey 200 (0xC8) with alpha 64; the alpha image below reads 255 - 64 = 191.
    PngFixture greyAlpha = fixture(1, 1, 4, 8, {{200, 64}});
    // Only the high byte of each 16-bit sample survives: 0x12, 0x56, 0x9A.
    PngFixture rgb16 = fixture(1, 1, 2, 16, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}});
    // Three RGB rows stored interlaced; pixel (2,2) comes from bytes 7 to 9 of row 2, that is 25,
    // 26, 27, and pixel (1,0) from bytes 4 to 6 of row 0.
    PngFixture interlaced = fixture(3, 3, 2, 8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18},
                                            {19, 20, 21, 22, 23, 24, 25, 26, 27}});
    interlaced.interlaced = true;
    struct Case {
        // Held by reference, since the fixtures above outlive the loop.
        const PngFixture& fixture;
        int32_t x, y;
        uint32_t colour;
    } cases[] = {
        {grey2, 1, 0, 0x555555},    {grey2, 3, 0, 0xFFFFFF},    {palette2, 0, 0, 0xAABBCC}, {palette2, 3, 0, 0x112233},
        {greyAlpha, 0, 0, 0xC8C8C8}, {rgb16, 0, 0, 0x12569A},    {interlaced, 2, 2, 0x191A1B}, {interlaced, 1, 0, 0x040506},
    };
    for (const Case& c : cases) {
        Surface s;
        // The colour type is printed so a failure names the case.
        ASSERT_TRUE(loadFromMemory(s, pngFile(c.fixture))) << c.fixture.colourType;
        EXPECT_EQ(s.pixel(c.x, c.y) & 0xFFFFFF, c.colour) << c.fixture.colourType << " at " << c.x;
    }
    Surface s;
    ASSERT_TRUE(loadFromMemory(s, pngFile(greyAlpha)));
    EXPECT_EQ(s.kind(), SurfaceKind::Alpha);
    EXPECT_EQ(s.alphaPixel(0, 0) & 0xFFFFFF, 191u * 0x010101);
}

TEST(PngDecoder, DamageHalfwayFails) {
    std::vector<uint8_t> file = rgbaPng(128);
    // Cut at nothing, at the bare 8-byte signature, at byte 30 inside IHDR (whose data and CRC end
    // at byte 33), and 20 bytes short of the end; each must fail and leave the surface Empty.
    for (size_t size : {size_t(0), size_t(8), size_t(30), file.size() - 20}) {
        Surface s;
        EXPECT_FALSE(loadFromMemory(s, std::span(file).first(size))) << size;
        EXPECT_EQ(s.kind(), SurfaceKind::Empty);
    }
    file[40] ^= 0xFF;  // inside the pixel data: libpng gives up there
    Surface s;
    EXPECT_FALSE(loadFromMemory(s, file));
}

std::vector<uint8_t> malformed(const std::string& name) {
    // Reads a stored malformed sample from the tests/malformed folder of the source tree as raw
    // bytes.
    std::ifstream in(std::string(QELI_SOURCE_DIR) + "/tests/malformed/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CRC-32 that PNG chunks carry: start from all ones, apply the reflected polynomial 0xEDB88320
// one bit at a time, invert at the end.
uint32_t pngCrc(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The same file with another size in its header (and the header's CRC made to match).
std::vector<uint8_t> withSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // Width and height are big-endian at bytes 16-19 and 20-23, because the 8-byte signature is
    // followed by IHDR's 4-byte length and 4-byte type.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and is stored
    // at 29-32 right after them; without it the header would fail its check instead of reaching
    // the size limits.
    uint32_t crc = pngCrc(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

TEST(PngDecoder, RefusalsSayWhy) {
    std::vector<uint8_t> tagged = rgbaPng(0);
    // Replacing bytes 1-3 ('PNG') with "GNP" gives the tagged form, which the container accepts
    // but the decoder refuses.
    std::copy_n("GNP", 3, tagged.begin() + 1);
    struct Case {
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {malformed("png/text_chunk_2gb.png"), "PNG: tEXt chunk of 2147483392 bytes runs past the end of the file"},
        {withSize(rgbaPng(0), 8192, 8192), "PNG: image of 8192x8192 pixels is larger than the limit"},
        {withSize(rgbaPng(0), 20000, 1), "PNG: Invalid IHDR data (Image width exceeds user limit in IHDR)"},
        {tagged, "PNG: no PNG signature"},
    };
    // 8192 x 8192 is refused by the decoder's own size check, while a width of 20000 is refused
    // through libpng's user width limit, which supplies its own message.
    for (const Case& c : cases) {
        // The result tests false on a refusal and carries the reason text.
        auto image = decodePng(c.file);
        ASSERT_FALSE(image) << c.reason;
        EXPECT_EQ(image.reason(), c.reason);
    }
}

// Text chunks are passed over unread: one far larger than the memory libpng may use still decodes.
TEST(PngDecoder, TextChunksAreNotRead) {
    PngFixture commented;
    // 6 MiB of text in one chunk.
    commented.text.assign(6u << 20, 'x');
    commented.rows = {{1, 2, 3}};
    auto image = decodePng(pngFile(commented));
    ASSERT_TRUE(image) << image.reason();
    EXPECT_EQ(image->pixels[0] & 0xFFFFFF, 0x010203u);
}

TEST(GraphicContainer, TaggedPngAndParts) {
    std::vector<uint8_t> png = rgbaPng(0), tagged = png;
    std::copy_n("GNP", 3, tagged.begin() + 1);
    Surface plain, fromTag;
    // The first argument of writeContainer is a flag; then come the colour part, the alpha part
    // and the cell table bytes.
    ASSERT_TRUE(loadFromMemory(plain, writeContainer(0, png, {}, {})));
    ASSERT_TRUE(loadFromMemory(fromTag, writeContainer(0, tagged, {}, {})));
    EXPECT_EQ(fromTag.pixel(1, 0), plain.pixel(1, 0));
    EXPECT_EQ(fromTag.alphaPixel(1, 0), plain.alphaPixel(1, 0));
    EXPECT_FALSE(loadFromMemory(fromTag, tagged)) << "a file of its own is not recognised with the tag";

    Surface keyed;
    // Flag 2 with a magenta colour image, a grey alpha image and one cell record: the surface is
    // colour-keyed and its table gives one character.
    ASSERT_TRUE(loadFromMemory(keyed, writeContainer(2, smallBmp(0xFF00FF), smallBmp(0x808080), cellRecords({{0, 0, 2, 2, 100, 0, 0, 0}}))));
    EXPECT_EQ(keyed.kind(), SurfaceKind::ColourKey) << "the flag wins over the alpha image";
    EXPECT_EQ(keyed.cellTable().characters.size(), 1u);

    Surface unknown;
    // Unrecognised colour bytes still count as a successful load but leave the surface Empty,
    // unlike an alpha part with no colour part, which is refused.
    EXPECT_TRUE(loadFromMemory(unknown, writeContainer(0, std::vector<uint8_t>{'X', 'Y', 'Z', 'W'}, {}, {})));
    EXPECT_EQ(unknown.kind(), SurfaceKind::Empty);
    EXPECT_EQ(loadFromMemory(unknown, writeContainer(0, {}, smallBmp(0), {})).reason(),
              "QLG: alpha image without a colour image");
    // A PNG cut to 40 bytes; the reason is the decoder's, prefixed with the part it came from.
    std::vector<uint8_t> cutPart = png;
    cutPart.resize(40);
    EXPECT_EQ(loadFromMemory(unknown, writeContainer(0, cutPart, {}, {})).reason(),
              "QLG colour image: PNG: file ends inside a chunk");
}

TEST(GraphicContainer, ShortHeadersAndOffsetsOutside) {
    std::vector<uint8_t> file = writeContainer(0, smallBmp(0x123456), smallBmp(0), cellRecords({{0, 0, 1, 1, 5, 0, 0, 0}}));
    // Byte 8 of the header is rewritten to 48.
    std::vector<uint8_t> short48 = file;
    short48[8] = 48;  // alpha size and the cell table lie beyond the header: read as 0
    Surface s;
    ASSERT_TRUE(loadFromMemory(s, short48));
    EXPECT_EQ(s.kind(), SurfaceKind::Opaque);
    EXPECT_TRUE(s.cellTable().empty());
    EXPECT_EQ(s.pixel(0, 0), 0x123456u);
    std::vector<uint8_t> outside = file;
    outside[44] = 0xFF;  // colour size far past the end
    // Offset 64 in the message is where the colour part begins in the written file.
    EXPECT_EQ(loadFromMemory(s, outside).reason(),
              "QLG: colour image of 255 bytes at offset 64 lies outside the file of " + std::to_string(file.size()) + " bytes");
    // Twenty bytes cannot hold the header, so the load is refused.
    EXPECT_FALSE(loadFromMemory(s, std::span(file).first(20)));
}

TEST(CellTable, GroupsRecordsIntoCharacters) {
    // The separator is an all-zero record.
    std::array<int32_t, 8> cell{1, 2, 3, 4, 5, 0, 0, 0}, separator{};
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<std::pair<int32_t, int32_t>> characters;
    } cases[] = {
        {cellRecords({cell, cell, separator}), {{0, 2}}},
        {cellRecords({cell, separator, cell}), {{0, 1}, {2, 1}}},
        {cellRecords({separator, cell}), {{0, 0}, {1, 1}}},
        {cellRecords({cell, separator, separator, cell}), {{0, 1}, {2, 0}, {3, 1}}},
        {{}, {}},
    };
    // Each pair is (first record index, record count): a separator closes the character before it
    // and is not counted in it, a leading separator makes an empty character, and a trailing one
    // opens no new character.
    for (const Case& c : cases) {
        CellTable table = parseCellTable(c.bytes);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const CellCharacter& ch : table.characters) got.emplace_back(ch.first, ch.count);
        EXPECT_EQ(got, c.characters) << c.bytes.size();
    }
    std::vector<uint8_t> ragged = cellRecords({cell, cell});
    // Thirty-one extra bytes fall short of one 32-byte record (eight 32-bit words), so they are
    // dropped and two records remain.
    ragged.resize(ragged.size() + 31, 0xEE);
    EXPECT_EQ(parseCellTable(ragged).records.size(), 2u);
}

class GraphicLoadTest : public qeli::testing::EngineTest {
protected:
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Writes into the working folder, where the loader below looks up names.
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string errorLog() {
        std::ifstream in("error.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opens files through the fixture's file access.
    GraphicLoader loader{files};
};

TEST_F(GraphicLoadTest, MissingFilesAreLoggedWithoutABox) {
    platform::clearShownMessageBoxes();
    Surface s;
    EXPECT_FALSE(loader.load(s, "none.bmp"));
    EXPECT_FALSE(loader.loadAlpha(s, "none_a.bmp"));
    // An empty alpha name fails without a log line; the log holds only the two named files.
    EXPECT_FALSE(loader.loadAlpha(s, ""));
    EXPECT_EQ(errorLog(), "Graphic Access Error[none.bmp]\nAlphaGraphic Access Error[none_a.bmp]\n");
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(GraphicLoadTest, BrokenFileIsRetriedOnceThenBoxed) {
    platform::clearShownMessageBoxes();
    // Starts like a PNG signature but stops after seven bytes, so decoding fails.
    write("broken.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
    write("good.bmp", smallBmp(0x010203));
    write("mask.png", rgbaPng(255));
    Surface s;
    EXPECT_FALSE(loader.load(s, "broken.png"));  // headless: Ignore
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, "File Access Error");
    EXPECT_EQ(boxes[0].request.text,
              "filename:broken.png\nerrorcode:3e9\n\nerrorcomment: graphic format decode error(data broken or file read error)");
    EXPECT_EQ(boxes[0].request.buttons, platform::BoxButtons::AbortRetryIgnore);
    // The surface takes the name even though the load failed.
    EXPECT_EQ(s.name(), "broken.png");

    // After Ignore the next failure asks at once; a success clears that state again.
    EXPECT_FALSE(loader.load(s, "broken.png"));
    EXPECT_EQ(platform::shownMessageBoxes().size(), 2u);
    EXPECT_TRUE(loader.load(s, "good.bmp"));
    EXPECT_FALSE(loader.load(s, "broken.png"));
    EXPECT_EQ(platform::shownMessageBoxes().size(), 3u);

    ASSERT_TRUE(loader.load(s, "good.bmp"));
    EXPECT_TRUE(loader.loadAlpha(s, "mask.png"));
    EXPECT_EQ(s.kind(), SurfaceKind::Alpha);
    EXPECT_EQ(s.alphaName(), "mask.png");
    EXPECT_FALSE(loader.loadAlpha(s, "broken.png"));
    // An alpha failure reports code 3ea, where a colour failure reports 3e9.
    EXPECT_NE(platform::shownMessageBoxes().back().request.text.find("errorcode:3ea"), std::string::npos);
    // Each failure the player was asked about is logged with the reason the decoder gave.
    std::string decodeError = "Graphic Decode Error[broken.png] PNG: no PNG signature\n";
    // Four failed loads of broken.png give one line each, and only the alpha one is prefixed
    // "Alpha".
    EXPECT_EQ(errorLog(), decodeError + decodeError + decodeError + "Alpha" + decodeError);
}

}  // namespace
}  // namespace qeli::graphics
