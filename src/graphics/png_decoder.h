// PNG pictures through libpng, from memory. Every colour type and depth comes out as 32-bit pixels;
// a picture with an alpha channel (grey or colour) keeps it in the top byte. Ancillary chunks are not
// read, and libpng's own memory is capped: a file costs its pixels and a small constant.
#pragma once

#include <cstdint>
#include <span>

#include "files/result.h"
#include "graphics/decoded_image.h"

namespace qeli::graphics {

// The PNG signature; inside a graphic container the tag may read "GNP" instead of "PNG".
bool hasPngSignature(std::span<const uint8_t> bytes, bool containerTag);

// The picture, or why the file was refused ("PNG: IDAT: CRC error").
files::Result<DecodedImage> decodePng(std::span<const uint8_t> bytes, bool containerTag = false);

}  // namespace qeli::graphics
