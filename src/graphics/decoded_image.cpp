/*
 * Checks a decoded picture's size against the surface limit. A refusal names the format and the
 * size, and says empty or too large.
 */
#include "graphics/decoded_image.h"

#include <string>

#include "graphics/surface.h"

namespace qeli::graphics {

files::Status checkPictureSize(std::string_view format, int64_t width, int64_t height) {
    if (surfaceSizeAllowed(width, height)) return files::succeeded();
    std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels";
    // Zero or negative in either direction counts as empty; anything else refused is too large.
    bool empty = width <= 0 || height <= 0;
    return files::refuse(std::string(format) + ": image of " + size +
                         (empty ? " is empty" : " is larger than the limit"));
}

}  // namespace qeli::graphics
