// Fuzzes loading a picture from memory: the format dispatch, the graphic container with its parts
// and cell table, and the surfaces made from them. A refusal must come with a reason.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/graphic_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qeli::graphics::Surface surface;
    auto loaded = qeli::graphics::loadFromMemory(surface, std::span<const uint8_t>(data, size));
    if (!loaded && loaded.reason().empty()) std::abort();
    return 0;
}
