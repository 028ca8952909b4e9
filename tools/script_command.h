// `qeli-tool script`: compile source text to `.qls`, check source text and print every message of the
// compiler, list a compiled script.
#pragma once

#include "tool_usage.h"

namespace qeli::tools {

// The sub-command with its verbs; running it returns the exit code: 0 done, 1 failed, 2 wrong usage.
const SubCommand& scriptSubCommand();

}  // namespace qeli::tools
