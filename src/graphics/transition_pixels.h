// The pixel work of the transitions: copies and cross-fades of rectangles between the old picture, the
// new one and the frame, lattice copies (dissolves, blinds) and the per-pixel steps of rule images.
// Rectangles are top-down and must lie inside all three surfaces, which have the same size.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace qeli::graphics {

inline constexpr int32_t kFullWeight = 256;

// Each pixel of `r` becomes from + (to - from) x weight / 256 per channel, rounded down
// (weight 0 to 256).
void blendRect(Surface& out, const Surface& from, const Surface& to, const Rect& r, int32_t weight);

void copyRect(Surface& out, const Surface& src, const Rect& r);

// The pixels of `r` whose offset from its top-left, taken modulo (stepX, stepY), is (x, y).
void copyLattice(Surface& out, const Surface& src, const Rect& r, int32_t x, int32_t y, int32_t stepX, int32_t stepY);

// The grey level of a rule image, (red + green + blue) / 3, for every pixel of `clip`, row by row
// from its top-left. The rule image is read at the same positions as the frame; where it does not
// reach, the level is 0 (black: those pixels change last).
std::vector<uint8_t> ruleLevels(const Surface& rule, const Rect& clip);

// Hard edge, step i (1 to 256): the new pixel where level + i > 254, else the old one.
void ruleHardStep(Surface& out, const Surface& from, const Surface& to, const Rect& clip,
                  const std::vector<uint8_t>& levels, int32_t step);
// Soft edge, k = 2, 4, ... 512: each pixel blended by level + k - 255, limited to 0..256.
void ruleSoftStep(Surface& out, const Surface& from, const Surface& to, const Rect& clip,
                  const std::vector<uint8_t>& levels, int32_t k);

}  // namespace qeli::graphics
