// A Windows BMP file of a 24-bit picture, as save slots keep their thumbnails.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace qeli::graphics {

// 14-byte file header, 40-byte information header, bottom-up rows of blue, green, red, each padded
// with zeros to a multiple of 4 bytes. Empty when the surface has no pixels.
std::vector<uint8_t> encodeBmp(const Surface& surface);

// The picture stretched smoothly to `width` x `height`, as a BMP; empty when it cannot be made.
std::vector<uint8_t> thumbnailBmp(const Surface& picture, int32_t width, int32_t height);

}  // namespace qeli::graphics
