// Pictures for tests that compare a headless run's shots with a picture computed in the test: BMP
// files drawn from a colour function, and the pixel-by-pixel check of a shot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qeli::testing {

using Colour = std::function<uint32_t(int x, int y)>;  // 0xRRGGBB

// A 24-bit BMP, rows stored top first.
std::vector<uint8_t> bmpPicture(int width, int height, const Colour& colour);
void writePicture(const std::string& path, int width, int height, const Colour& colour);

// A fade's pixel: from + (to - from) x weight / 256 per channel, rounded towards minus infinity.
uint32_t mix(uint32_t from, uint32_t to, int weight);

// Every pixel of the shot against the expected picture; the first difference fails the test.
void expectShot(const std::string& file, int width, int height, const Colour& expected);

}  // namespace qeli::testing
