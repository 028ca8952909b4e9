// Fuzzes the --input file reader.
#include <cstdint>
#include <string_view>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qeli::app::InputScriptError error;
    // The parse result and the error it reports are both ignored; any bytes only have to get
    // through without crashing.
    qeli::app::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
