/*
 * Draws the icon procedurally: each pixel is sampled at a 4 by 4 grid of points in the unit
 * square, colourAt sorts each point into indigo, white or outside by layering the rounded square,
 * the bubble and the dots, and pixelAt turns the share of points inside into alpha and averages
 * the colours of those points.
 */
#include "platform/program_icon.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qeli::platform {

namespace {

constexpr uint32_t kIndigo = 0x3B3F8F;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kSamples = 4;  // per side

// The shapes, in a unit square.
bool inRoundedSquare(double x, double y) {
    constexpr double kInset = 0.03, kRadius = 0.2;
    // Distance past the corner centres, zero between them: x = 0.1 gives 0.23 - 0.1 = 0.13, so the
    // radius test only cuts near a corner.
    double dx = std::max({kInset + kRadius - x, 0.0, x - (1 - kInset - kRadius)});
    double dy = std::max({kInset + kRadius - y, 0.0, y - (1 - kInset - kRadius)});
    return x >= kInset && x <= 1 - kInset && y >= kInset && y <= 1 - kInset && dx * dx + dy * dy <= kRadius * kRadius;
}

bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    // The sign of the cross product gives the side of each edge; a point is inside when all three
    // agree, for either winding, edges included.
    auto side = [&](double px, double py, double qx, double qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

bool inBubble(double x, double y) {
    double ex = (x - 0.5) / 0.36, ey = (y - 0.45) / 0.27;
    return ex * ex + ey * ey <= 1 || inTriangle(x, y, 0.30, 0.62, 0.46, 0.66, 0.22, 0.86);
}

bool inDot(double x, double y) {
    for (double cx : {0.35, 0.5, 0.65})
        if ((x - cx) * (x - cx) + (y - 0.45) * (y - 0.45) <= 0.055 * 0.055) return true;
    return false;
}

// The colour at a point, or none outside the icon.
std::optional<uint32_t> colourAt(double x, double y) {
    if (!inRoundedSquare(x, y)) return std::nullopt;
    return inBubble(x, y) && !inDot(x, y) ? kWhite : kIndigo;
}

uint32_t pixelAt(int px, int py, int size) {
    int covered = 0;
    uint32_t red = 0, green = 0, blue = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            // Offsets 0.125, 0.375, 0.625 and 0.875 within the pixel, then divided by size.
            double x = (px + (sx + 0.5) / kSamples) / size, y = (py + (sy + 0.5) / kSamples) / size;
            std::optional<uint32_t> colour = colourAt(x, y);
            if (!colour) continue;
            ++covered;
            red += *colour >> 16 & 0xFF;
            green += *colour >> 8 & 0xFF;
            blue += *colour & 0xFF;
        }
    if (covered == 0) return 0;
    // 12 of 16 points covered gives 12 * 255 / 16 = 191.
    uint32_t alpha = static_cast<uint32_t>(covered * 255 / (kSamples * kSamples));
    // Averaged over covered points only, so edge pixels keep the full colour and fade through
    // alpha alone.
    auto mean = [&](uint32_t sum) { return sum / static_cast<uint32_t>(covered); };
    return alpha << 24 | mean(red) << 16 | mean(green) << 8 | mean(blue);
}

}  // namespace

IconPicture programIcon(int size) {
    IconPicture icon{std::max(size, 1), {}};
    icon.pixels.resize(size_t(icon.size) * size_t(icon.size));
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x) icon.pixels[size_t(y) * size_t(icon.size) + size_t(x)] = pixelAt(x, y, icon.size);
    return icon;
}

}  // namespace qeli::platform
