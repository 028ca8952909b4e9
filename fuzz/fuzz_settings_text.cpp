// Fuzzes the default.ini reader.
#include <cstdint>
#include <string_view>

#include "files/engine_settings.h"
#include "files/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qeli::files::EngineSettings settings;
    // Each input is read as default.ini text into freshly built settings, so nothing carries over
    // between inputs.
    qeli::files::applySettingsText(std::string_view(reinterpret_cast<const char*>(data), size), settings);
    return 0;
}
