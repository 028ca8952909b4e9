// Fuzzes the BMP reader: headers, palettes, bit fields and run-length data from hostile bytes. A
// refusal must come with a reason.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = qeli::graphics::decodeBmp(std::span<const uint8_t>(data, size));
    if (!image && image.reason().empty()) std::abort();
    return 0;
}
