// The --input file: one scripted event a line, `TIME EVENT ARGUMENTS` with TIME in virtual
// milliseconds from the start, `answer BUTTON` for the next message box, `#` comments. The reader
// refuses the whole file at its first bad line, naming the line and why; the platform plays what it
// read (platform/scripted_input.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scripted_input.h"

namespace qeli::app {

struct InputScriptError {
    size_t line = 0;  // from 1
    std::string reason;
};

// Null with `error` set when any line is malformed.
std::optional<platform::InputScript> parseInputScript(std::string_view text, InputScriptError& error);

}  // namespace qeli::app
