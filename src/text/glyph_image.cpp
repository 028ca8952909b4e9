// Every effect works on a supersampled drawing: a coverage plane (ink or not) and a colour plane
// (text colour or the background colour), each F x F block of which becomes one pixel of the image.
#include "text/glyph_image.h"

#include <algorithm>
#include <vector>

namespace qeli::text {

namespace {

constexpr int32_t kSupersampled = 4;

// A plane of yes/no pixels at the supersampled size.
struct Plane {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bits;
    Plane(int32_t w, int32_t h) : width(w), height(h), bits(size_t(w) * size_t(h), 0) {}
    uint8_t& at(int32_t x, int32_t y) { return bits[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int32_t x, int32_t y) const { return bits[size_t(y) * size_t(width) + size_t(x)]; }
};

// Draws the ink into the plane with its top-left corner at (dx, dy) (neither negative), as many
// times as the square of offsets from (0, 0) to (spread, spread) asks; what falls outside is cut off.
// The square is spread along rows first, then down columns, each in one pass with a countdown.
void stamp(Plane& plane, const InkImage& ink, int32_t dx, int32_t dy, int32_t spread) {
    Plane rows(spread == 0 ? 0 : plane.width, spread == 0 ? 0 : plane.height);
    Plane& first = spread == 0 ? plane : rows;
    for (int32_t y = 0; y < ink.height && y + dy < plane.height; ++y) {
        int32_t remaining = -1;
        for (int32_t px = dx; px < plane.width; ++px) {
            int32_t x = px - dx;
            if (x < ink.width && ink.at(x, y)) remaining = spread;
            else if (remaining < 0 && x >= ink.width) break;
            if (remaining >= 0) first.at(px, y + dy) = 1, --remaining;
        }
    }
    if (spread == 0) return;
    for (int32_t x = 0; x < plane.width; ++x) {
        int32_t remaining = -1;
        for (int32_t y = 0; y < plane.height; ++y) {
            if (rows.at(x, y)) remaining = spread;
            if (remaining >= 0) plane.at(x, y) = 1, --remaining;
        }
    }
}

uint32_t pixelOf(uint32_t colorref) {
    return (colorref & 0x00FF00) | (colorref & 0xFF) << 16 | (colorref >> 16 & 0xFF);
}

// Each channel of `count` pixels of `on` and the rest of `off`, averaged with integer division.
uint32_t average(uint32_t on, uint32_t off, int32_t count, int32_t of) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t a = on >> shift & 0xFF, b = off >> shift & 0xFF;
        out |= (a * uint32_t(count) + b * uint32_t(of - count)) / uint32_t(of) << shift;
    }
    return out;
}

int32_t countIn(const Plane& plane, int32_t left, int32_t top, int32_t factor) {
    int32_t count = 0;
    for (int32_t y = top; y < top + factor; ++y)
        for (int32_t x = left; x < left + factor; ++x) count += plane.at(x, y);
    return count;
}

// The image of `width` x `height` pixels from planes at `factor` times that size: the colour plane
// chooses between the text and background colours, ink is black on white.
graphics::Surface reduce(const Plane& colour, const Plane& coverage, int32_t factor, uint32_t text,
                         uint32_t background) {
    int32_t width = coverage.width / factor, height = coverage.height / factor;
    graphics::Surface image;
    if (width <= 0 || height <= 0 || !image.create(width, height) || !image.createAlphaImage()) return {};
    image.setKind(graphics::SurfaceKind::Alpha);
    uint32_t on = pixelOf(text), off = pixelOf(background), blocks = uint32_t(factor * factor);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int32_t inked = countIn(coverage, x * factor, y * factor, factor);
            image.setAlphaPixel(x, y, average(0, 0xFFFFFF, inked, int32_t(blocks)));
            int32_t texted = countIn(colour, x * factor, y * factor, factor);
            image.setPixel(x, y, average(on, off, texted, int32_t(blocks)));
        }
    }
    return image;
}

Plane planeOf(const InkImage& ink, int32_t width, int32_t height, int32_t dx, int32_t dy) {
    Plane plane(width, height);
    stamp(plane, ink, dx, dy, 0);
    return plane;
}

int32_t roundedUp(int32_t value, int32_t step) { return (value + step - 1) / step * step; }

}  // namespace

int32_t scaleFactorOf(int32_t effect) { return effect >= 2 && effect <= 5 ? kSupersampled : 1; }

graphics::Surface glyphImage(const InkImage& ink, int32_t effect, const GlyphColours& colours, Thickness thickness) {
    constexpr int32_t F = kSupersampled;
    int32_t s = std::max(0, thickness.shadow), b = std::max(0, thickness.border);
    switch (scaleFactorOf(effect) == 1 ? 1 : effect) {
    case 2: {
        Plane coverage = planeOf(ink, ink.width / F * F, ink.height / F * F, 0, 0);
        return reduce(coverage, coverage, F, colours.text, colours.text);
    }
    case 3: {
        int32_t w = (ink.width / F + s) * F, h = (ink.height / F + s) * F;
        Plane colour = planeOf(ink, w, h, 0, 0), coverage = colour;
        stamp(coverage, ink, F * s, F * s, 0);
        return reduce(colour, coverage, F, colours.text, colours.shadow);
    }
    case 4:
    case 5: {
        int32_t w = roundedUp(ink.width, F) + F * b, h = roundedUp(ink.height, F) + F * b;
        Plane colour = planeOf(ink, w, h, 2 * b, 2 * b), coverage(w, h);
        stamp(coverage, ink, 0, 0, F * b);
        if (effect == 5) stamp(coverage, ink, F * b, F * b, F * b);
        return reduce(colour, coverage, F, colours.text, colours.border);
    }
    default: {
        Plane coverage = planeOf(ink, ink.width, ink.height, 0, 0);
        return reduce(coverage, coverage, 1, colours.text, colours.text);
    }
    }
}

}  // namespace qeli::text
