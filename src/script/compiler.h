// The script compiler for scripts given as source text: checks the text, then compiles it into the
// tables of a compiled script.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "script/compiler_messages.h"
#include "script/script_record.h"
#include "script/source_checks.h"

namespace qeli::script {

// The compiled tables, or nothing when a check rejects the source. Every message goes to `reporter`;
// messages that do not reject leave the script compiled. With RunEveryCheck, every check runs and a
// rejected source whose strings all close is compiled all the same, for the messages of the later
// passes and for its tables (which the engine never runs).
std::optional<CompiledScript> compileScriptSource(std::span<const uint8_t> source, CompilerReporter& reporter,
                                                  CheckMode mode = CheckMode::StopAtFirstFailure);

}  // namespace qeli::script
