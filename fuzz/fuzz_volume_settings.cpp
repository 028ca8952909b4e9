// Fuzzes the reader of the player's volume file.
#include <cstdint>
#include <string_view>

#include "saved/volume_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto settings = qeli::saved::parseVolumeSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t v : settings.perMille)
        if (v < 0 || v > 1000) __builtin_trap();
    return 0;
}
