// The picture formats a graphic may be stored in, each recognised by its first bytes and read by its
// decoder: one row per format, as SerenityOS's image decoders are listed. Loose files and the parts of
// a graphic container are both dispatched through this table; the container itself is not a row, as
// it holds more than one picture.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "files/result.h"
#include "graphics/decoded_image.h"

namespace qeli::graphics {

// Inside a graphic container a PNG may be tagged "GNP" instead of "PNG".
enum class PictureSource { File, ContainerPart };

struct ImageDecoder {
    std::string_view format;
    bool (*sniff)(std::span<const uint8_t> bytes, PictureSource source);
    files::Result<DecodedImage> (*decode)(std::span<const uint8_t> bytes, PictureSource source);
};

// The decoder whose signature the bytes start with, or null when they are in no format of the table.
const ImageDecoder* findImageDecoder(std::span<const uint8_t> bytes, PictureSource source);

}  // namespace qeli::graphics
