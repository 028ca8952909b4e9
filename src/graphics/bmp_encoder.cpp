/*
 * Writes a surface's colour rows as an uncompressed 24-bit BMP, and makes save-slot thumbnails by
 * stretching a copy of a picture into a small surface and encoding that. Header fields go out
 * little-endian through put. thumbnailBmp copies only the colour rows into a fresh in-memory
 * surface before stretchBlit, then hands the small surface to encodeBmp.
 */
#include "graphics/bmp_encoder.h"

#include <algorithm>

#include "graphics/blit.h"

namespace qeli::graphics {

namespace {

// Appends the low `bytes` bytes of value, least significant first. With 3, a 0x00RRGGBB pixel goes
// out as blue, green, red, and its top byte is dropped.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> encodeBmp(const Surface& surface) {
    if (!surface.hasPixels()) return {};
    const uint32_t w = uint32_t(surface.width()), h = uint32_t(surface.height());
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, which rounds up to
    // 16.
    const uint32_t stride = (w * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    out.reserve(54 + size_t(stride) * h);
    out.push_back('B');
    out.push_back('M');
    // The file size is the 54 header bytes plus the padded rows. The four zeros after it are the
    // reserved fields, and 54 is the offset to the pixels.
    put(out, 54 + stride * h, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, w, 4);
    put(out, h, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    // Compression, image size, both resolutions and both palette counts are all left at 0.
    for (int i = 0; i < 6; ++i) put(out, 0, 4);
    // Rows go out in the surface's memory order, row 0 first. The positive height written above
    // makes readers treat the first row as the bottom one.
    for (uint32_t row = 0; row < h; ++row) {
        const uint32_t* pixels = surface.colourRow(int32_t(row));
        for (uint32_t x = 0; x < w; ++x) put(out, pixels[x], 3);
        for (uint32_t pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> thumbnailBmp(const Surface& picture, int32_t width, int32_t height) {
    Surface small;
    if (!picture.hasPixels() || !small.createInMemory(width, height)) return {};
    Surface source;
    if (!source.createInMemory(picture.width(), picture.height())) return {};
    // Only the colour image is kept; stretching needs an opaque picture.
    for (int32_t row = 0; row < picture.height(); ++row)
        std::copy_n(picture.colourRow(row), picture.width(), source.colourRow(row));
    if (!stretchBlit(small, 0, 0, width, height, source, 0, 0, picture.width(), picture.height())) return {};
    return encodeBmp(small);
}

}  // namespace qeli::graphics
