// Fuzzes the PNG reader (libpng with our limits, memory budget and error handling), both as a file of
// its own and as a container part with the "GNP" tag allowed. A refusal must come with a reason.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto image = qeli::graphics::decodePng(bytes, size > 0 && data[size - 1] & 1);
    if (!image && image.reason().empty()) std::abort();
    return 0;
}
