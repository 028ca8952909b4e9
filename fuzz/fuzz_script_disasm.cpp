// Fuzzes `qeli-tool script disasm`: the listing of any compiled script the loader accepts, and of
// what the compiler makes of the bytes as source text (labels, blocks and jumps the loader's hostile
// tables seldom reach).
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "script/compiler.h"
#include "script/script_loader.h"
#include "script/source_preconversion.h"
#include "script_listing.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::beginInput();
    std::span<const uint8_t> bytes(data, size);
    if (script::hasCompiledScriptMagic(bytes)) {
        auto listing = tools::listCompiledScriptFile(bytes);
        if (listing && listing->empty()) __builtin_trap();
        return 0;
    }
    fuzzing::SilentReporter reporter;
    auto text = script::preconvertScriptSource(bytes, reporter);
    if (!text) return 0;
    if (auto script = script::compileScriptSource(*text, reporter))
        if (tools::listCompiledScript(*script, false).empty()) __builtin_trap();
    return 0;
}
