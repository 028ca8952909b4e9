/*
 * Builds picture files byte by byte or through libpng. bmpFile writes the 14-byte file header, an
 * info header of the fixture's size, then masks, palette and the given pixel bytes in that order,
 * all little-endian. topDownCopy turns a bottom-up BMP with a 40-byte header into its top-down
 * twin. pngFile fills a libpng write struct whose output callback appends to a vector.
 */
#include "support/picture_writer.h"

#include <png.h>

#include <stdexcept>

namespace qeli::testing {

namespace {

// Little-endian: least significant byte first.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// libpng's write callback; the io pointer is the vector that pngFile registers with
// png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> bmpFile(const BmpFixture& fixture) {
    std::vector<uint8_t> out;
    // A 12-byte core header stores palette entries in 3 bytes, every other header in 4; each mask
    // takes 4 bytes. For example, 16 colours after a 40-byte header take 64 bytes.
    uint32_t tableBytes = uint32_t(fixture.palette.size() * (fixture.infoSize == 12 ? 3 : 4) + fixture.masks.size() * 4);
    // For that example the pixels start at 14 + 40 + 64 = 118.
    uint32_t pixelOffset = 14 + fixture.infoSize + tableBytes;
    out.push_back('B');
    out.push_back('M');
    put(out, pixelOffset + uint32_t(fixture.pixels.size()), 4);
    put(out, 0, 4);
    put(out, pixelOffset, 4);
    put(out, fixture.infoSize, 4);
    // The 12-byte core header has 16-bit width and height and no compression or size fields.
    if (fixture.infoSize == 12) {
        put(out, uint32_t(fixture.width), 2);
        put(out, uint32_t(fixture.height), 2);
        put(out, 1, 2);
        put(out, fixture.bitCount, 2);
    } else {
        put(out, uint32_t(fixture.width), 4);
        put(out, uint32_t(fixture.height), 4);
        put(out, 1, 2);
        put(out, fixture.bitCount, 2);
        put(out, fixture.compression, 4);
        put(out, uint32_t(fixture.pixels.size()), 4);
        // 2835 pixels per metre in both directions, about 72 dots an inch.
        put(out, 2835, 4);
        put(out, 2835, 4);
        put(out, fixture.coloursUsed, 4);
        put(out, 0, 4);
        // Zero-fills up to the declared header size, so larger headers (such as 108 or 124 bytes)
        // get their unwritten fields as zeros.
        out.resize(14 + fixture.infoSize, 0);
    }
    // Masks come straight after the info header and before the palette.
    for (uint32_t mask : fixture.masks) put(out, mask, 4);
    for (uint32_t colour : fixture.palette) put(out, colour, fixture.infoSize == 12 ? 3 : 4);
    out.insert(out.end(), fixture.pixels.begin(), fixture.pixels.end());
    return out;
}

std::vector<uint8_t> topDownCopy(const std::vector<uint8_t>& file) {
    auto u32 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    // Offsets 10, 18, 22 and 28 hold the pixel offset, width, height and bit count of a 40-byte
    // info header; the height is read as a positive row count.
    uint32_t offset = u32(10), width = u32(18), height = u32(22), bits = file[28] | file[29] << 8;
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 x 4 gives 12
    // bytes.
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    // Headers, masks and palette are copied unchanged.
    std::vector<uint8_t> out(file.begin(), file.begin() + offset);
    // The last stored row is the top of the picture, so rows are appended from the last one back
    // to the first.
    for (uint32_t row = height; row-- > 0;)
        out.insert(out.end(), file.begin() + long(offset + row * stride), file.begin() + long(offset + (row + 1) * stride));
    // The height field is rewritten as its two's-complement negative, which marks the rows as
    // top-down.
    uint32_t negative = uint32_t(-int32_t(height));
    for (int i = 0; i < 4; ++i) out[22 + size_t(i)] = uint8_t(negative >> (8 * i));
    return out;
}

std::vector<uint8_t> pngFile(const PngFixture& fixture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the structs are freed before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.bitDepth, fixture.colourType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Each 0xRRGGBB value is split into a png_color's red, green and blue.
    for (uint32_t c : fixture.palette) palette.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_text comment{};
    comment.compression = PNG_TEXT_COMPRESSION_NONE;
    comment.key = const_cast<png_charp>("Comment");
    comment.text = const_cast<png_charp>(fixture.text.c_str());
    comment.text_length = fixture.text.size();
    if (!fixture.text.empty()) png_set_text(png, info, &comment, 1);
    std::vector<png_bytep> rows;
    // libpng gets pointers into fixture.rows, so the fixture must outlive png_write_png.
    for (const auto& row : fixture.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    // PNG_TRANSFORM_IDENTITY writes the rows exactly as packed in the fixture.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace qeli::testing
