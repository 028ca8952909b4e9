// Fuzzes the script compiler with any bytes as source text (through the UTF-8 pre-conversion), then
// binds every token of what it produced, as the interpreter would; and compiles the text once more
// as the checker for authors does, past failed checks.
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "script/compiler.h"
#include "script/source_preconversion.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::beginInput();
    fuzzing::SilentReporter reporter;
    auto text = script::preconvertScriptSource(std::span<const uint8_t>(data, size), reporter);
    if (!text) return 0;
    if (auto script = script::compileScriptSource(*text, reporter)) fuzzing::bindEveryToken(std::move(*script));
    if (auto script = script::compileScriptSource(*text, reporter, script::CheckMode::RunEveryCheck))
        fuzzing::bindEveryToken(std::move(*script));
    return 0;
}
