// Pictures from bytes into a surface: the format dispatch on the first bytes (the graphic container,
// or a row of the decoder table), the container's parts and the alpha image. No files and no boxes
// here: the graphic loader reads by name and decides what the player sees.
#pragma once

#include <cstdint>
#include <span>

#include "files/result.h"
#include "graphics/surface.h"

namespace qeli::graphics {

// Replaces the surface's images (and its cell table when a container has one). A container whose
// colour part is in no known format loads as an `Empty` surface and succeeds.
files::Status loadFromMemory(Surface& surface, std::span<const uint8_t> bytes);

// A separate alpha file: a BMP or PNG becomes the alpha image of the loaded colour image; a graphic
// container replaces the surface as a whole, keeping its name.
files::Status loadAlphaFromMemory(Surface& surface, std::span<const uint8_t> bytes);

}  // namespace qeli::graphics
