// The readable listing of a compiled script that `qeli-tool script disasm` prints: the code by
// position with commands, parameters, targets, labels and blocks, then the token table and the data
// area. Safe on any tables: every offset and index is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "script/script_record.h"

namespace qeli::tools {

std::string listCompiledScript(const script::CompiledScript& script, bool scrambled);
// The listing of a `.qls` file's bytes; null when its tables lie outside the file.
std::optional<std::string> listCompiledScriptFile(std::span<const uint8_t> bytes);

}  // namespace qeli::tools
