// The step before compiling: source text in UTF-8 is converted to Shift-JIS (code page 932), so that
// authors may keep their scripts in UTF-8. Text that starts with a UTF-8 byte-order mark is UTF-8;
// text without one is UTF-8 when it is valid UTF-8 with non-ASCII characters and not valid Shift-JIS.
// Text that reads as both stays Shift-JIS, as the original engine reads it, with a warning.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/compiler_messages.h"

namespace qeli::script {

bool hasUtf8ByteOrderMark(std::span<const uint8_t> source);

enum class SourceReading { ShiftJis, Utf8 };

// The text to compile: converted when it is UTF-8, else the text as it is. Nothing, with a rejecting
// message naming the character, when a character has no Shift-JIS form. How the text was read goes
// to `reading` when given.
std::optional<std::vector<uint8_t>> preconvertScriptSource(std::span<const uint8_t> source,
                                                           CompilerReporter& reporter,
                                                           SourceReading* reading = nullptr);

}  // namespace qeli::script
