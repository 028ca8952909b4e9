/*
 * Rectangles arrive top-down and are mapped onto the surfaces' rows through rowOf, then worked row
 * by row: blends through the row mixing helpers, and copies by memcpy or pixel by pixel for
 * lattices. A rule image is reduced once to one grey byte per clip pixel, and each later step
 * compares or weights those bytes against its step number.
 */
#include "graphics/transition_pixels.h"

#include <algorithm>
#include <cstring>

#include "graphics/pixel_rows.h"

namespace qeli::graphics {

namespace {

// Row y from the top is stored as row height - 1 - y, so with a height of 480, y 0 reads row 479.
uint32_t* rowOf(Surface& s, int32_t y) { return s.colourRow(s.height() - 1 - y); }
const uint32_t* rowOf(const Surface& s, int32_t y) { return s.colourRow(s.height() - 1 - y); }

}  // namespace

void blendRect(Surface& out, const Surface& from, const Surface& to, const Rect& r, int32_t weight) {
    if (isEmpty(r)) return;
    // Clamped so that an out-of-range weight acts as 0 or 256.
    const auto w = static_cast<uint32_t>(std::clamp(weight, 0, kFullWeight));
    for (int32_t y = r.top; y < r.bottom; ++y)
        mixUniformRow(rowOf(out, y) + r.left, rowOf(from, y) + r.left, rowOf(to, y) + r.left, r.right - r.left, w);
}

void copyRect(Surface& out, const Surface& src, const Rect& r) {
    if (isEmpty(r)) return;
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::memcpy(rowOf(out, y) + r.left, rowOf(src, y) + r.left, size_t(r.right - r.left) * sizeof(uint32_t));
}

void copyLattice(Surface& out, const Surface& src, const Rect& r, int32_t x, int32_t y, int32_t stepX, int32_t stepY) {
    for (int32_t row = r.top + y; row < r.bottom; row += stepY) {
        uint32_t* o = rowOf(out, row);
        const uint32_t* s = rowOf(src, row);
        // With r.left 10, x 2 and stepX 4, columns 12, 16, 20 and so on are copied. An empty
        // rectangle runs no iteration.
        for (int32_t column = r.left + x; column < r.right; column += stepX) o[column] = s[column];
    }
}

std::vector<uint8_t> ruleLevels(const Surface& rule, const Rect& clip) {
    const int32_t width = std::max(clip.right - clip.left, 0);
    const int32_t height = std::max(clip.bottom - clip.top, 0);
    std::vector<uint8_t> levels(size_t(width) * size_t(height), 0);
    if (!rule.hasPixels()) return levels;
    // Clip rows and columns past the rule image's edge keep level 0.
    const int32_t bottom = std::min(clip.bottom, rule.height());
    const int32_t right = std::min(clip.right, rule.width());
    for (int32_t y = clip.top; y < bottom; ++y) {
        const uint32_t* row = rowOf(rule, y);
        uint8_t* level = levels.data() + size_t(y - clip.top) * size_t(width);
        for (int32_t x = clip.left; x < right; ++x) {
            const uint32_t p = row[x];
            // The sum is at most 765, so the average always fits a byte; white gives 255.
            level[x - clip.left] = static_cast<uint8_t>(((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3);
        }
    }
    return levels;
}

void ruleHardStep(Surface& out, const Surface& from, const Surface& to, const Rect& clip,
                  const std::vector<uint8_t>& levels, int32_t step) {
    const int32_t width = clip.right - clip.left;
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        uint32_t* o = rowOf(out, y) + clip.left;
        const uint32_t* f = rowOf(from, y) + clip.left;
        const uint32_t* t = rowOf(to, y) + clip.left;
        const uint8_t* level = levels.data() + size_t(y - clip.top) * size_t(width);
        // Level 255 switches at step 1 and level 0 at step 255, so by step 256 every pixel shows
        // the new picture.
        for (int32_t x = 0; x < width; ++x) o[x] = level[x] + step > 254 ? t[x] : f[x];
    }
}

void ruleSoftStep(Surface& out, const Surface& from, const Surface& to, const Rect& clip,
                  const std::vector<uint8_t>& levels, int32_t k) {
    const int32_t width = clip.right - clip.left;
    std::vector<uint16_t> weights(size_t(std::max(width, 0)));
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        const uint8_t* level = levels.data() + size_t(y - clip.top) * size_t(width);
        // Level 255 reaches full weight at k 256, but level 0 only at k 512 (257, clamped to 256),
        // so the last step leaves the whole clip new.
        for (int32_t x = 0; x < width; ++x) weights[size_t(x)] = uint16_t(std::clamp(level[x] + k - 255, 0, kFullWeight));
        mixWeightedRow(rowOf(out, y) + clip.left, rowOf(from, y) + clip.left, rowOf(to, y) + clip.left, weights.data(),
                       width);
    }
}

}  // namespace qeli::graphics
