/*
 * Backs `Surface` with two vectors of 32-bit words, the colour image and the optional alpha image,
 * whose rows are addressed at a pitch of the width in pixels. `allocate` checks the size limits
 * and zero-fills both images, `create` and `createAlphaImage` rely on it, and `fill`, `fillRect`
 * and `encodeBmp` work only once `hasPixels` is true. Colours from scripts arrive as `COLORREF`
 * values and are turned into the engine's pixel order before they are stored.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <new>

#include "files/checked_size.h"

namespace qeli::graphics {

namespace {

// Extra words per row in the allocation, so an image takes (width + 7) × height words; for example
// 100 × 10 gives 1070 words, of which rows at pitch 100 address the first 1000.
constexpr int32_t kRowSlack = 7;

// Swaps the low and high bytes and keeps the middle one, so 0x00112233 becomes 0x00332211; the top
// byte is dropped.
uint32_t colourRefToPixel(uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Writes the value little-endian, low byte first, as BMP headers need.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

}  // namespace

// Both sides are checked before the byte count, so negative or zero sizes never reach
// `files::imageBytes`, which also gets a cap of `kMaxSurfacePixels` × 4 bytes at 32 bits per
// pixel.
bool surfaceSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           files::imageBytes(uint64_t(width), uint64_t(height), 32, 1, kMaxSurfacePixels * 4);
}

// Fails without touching `image` when the size is not allowed; when the allocation throws, `image`
// is left empty, so `hasPixels` stays false.
bool Surface::allocate(std::vector<uint32_t>& image) {
    if (!surfaceSizeAllowed(m_width, m_height)) return false;
    try {
        image.assign((size_t(m_width) + kRowSlack) * size_t(m_height), 0);
    } catch (const std::bad_alloc&) {
        image.clear();
        return false;
    }
    return true;
}

// `clear` runs first, so a failed create leaves the kind `Empty` and no images, while the
// requested width, height and bits stay stored; the words are 32-bit whatever `bitsPerPixel` says.
bool Surface::create(int32_t width, int32_t height, int32_t bitsPerPixel) {
    clear();
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    if (!allocate(m_colour)) return false;
    m_kind = SurfaceKind::Opaque;
    return true;
}

// Without a system bitmap behind any surface the two ways of making one are the same.
bool Surface::createInMemory(int32_t width, int32_t height, int32_t bitsPerPixel) {
    return create(width, height, bitsPerPixel);
}

bool Surface::createAlphaImage() {
    // The old alpha storage is dropped before the new one is allocated, so both are not needed at
    // the same time.
    m_alpha.clear();
    m_alpha.shrink_to_fit();
    return allocate(m_alpha);
}

// Width, height and bits per pixel are kept; only `hasPixels` tells that the surface is empty.
void Surface::clear() {
    m_kind = SurfaceKind::Empty;
    m_colour = {};
    m_alpha = {};
    m_name.clear();
    m_alphaName.clear();
}

bool Surface::fill(uint32_t colour) {
    if (!hasPixels()) return false;
    // Covers exactly width × height words and never the slack at the end.
    std::fill_n(m_colour.data(), size_t(m_width) * size_t(m_height), colourRefToPixel(colour));
    return true;
}

bool Surface::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    int32_t kind = int32_t(m_kind);
    if (!hasPixels() || m_kind == SurfaceKind::ColourKey || kind < 1 || kind > 5) return false;
    // The clipping is done in 64 bits so that x + width cannot overflow; for example x = -5, width
    // 10 on an 8-wide surface fills columns 0 to 4, and a rectangle wholly outside makes `left <
    // right` or `top < bottom` false, so nothing is written.
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t{x} + width, m_width);
    int64_t bottom = std::min<int64_t>(int64_t{y} + height, m_height);
    uint32_t value = colourRefToPixel(colour);
    // A top-down row y is memory row height − 1 − y.
    for (int64_t row = top; row < bottom && left < right; ++row)
        std::fill(colourRow(m_height - 1 - int32_t(row)) + left, colourRow(m_height - 1 - int32_t(row)) + right,
                  value);
    return true;
}

bool Surface::clearAlphaImage() {
    if (m_kind != SurfaceKind::Alpha && m_kind != SurfaceKind::Additive && m_kind != SurfaceKind::Subtractive)
        return false;
    // 0xFFFFFFFF is fully transparent in the alpha image's meaning; on a surface with no alpha
    // image this writes nothing and still returns true.
    std::fill(m_alpha.begin(), m_alpha.end(), 0xFFFFFFFFu);
    return true;
}

bool Surface::swapImages() {
    // The sizes go with the swap, so a surface without an alpha image ends with no colour image.
    m_colour.swap(m_alpha);
    return true;
}

std::vector<uint8_t> Surface::encodeBmp() const {
    std::vector<uint8_t> out;
    if (!hasPixels()) return out;
    // Each BMP row holds 3 bytes a pixel rounded up to a multiple of 4; a width of 5 gives 15,
    // rounded to 16.
    uint32_t rowBytes = (uint32_t(m_width) * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * uint32_t(m_height);
    // 54 is the 14-byte file header plus the 40-byte info header.
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, 54 + imageBytes);
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, uint32_t(m_width));
    putU32(out, uint32_t(m_height));
    putU16(out, 1);
    putU16(out, 24);
    for (int i = 0; i < 6; ++i) putU32(out, 0);  // compression, image size, resolution, colours
    // Memory rows are already bottom-up, which is the order a BMP with positive height expects, so
    // they are written straight through.
    for (int32_t row = 0; row < m_height; ++row) {
        const uint32_t* pixels = colourRow(row);
        for (int32_t x = 0; x < m_width; ++x) {
            // The low three bytes go out as blue, green, red; the spare top byte is dropped.
            out.push_back(uint8_t(pixels[x]));
            out.push_back(uint8_t(pixels[x] >> 8));
            out.push_back(uint8_t(pixels[x] >> 16));
        }
        for (uint32_t pad = uint32_t(m_width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace qeli::graphics
