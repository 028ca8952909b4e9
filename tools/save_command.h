// qeli-tool save: the player's files as JSON.
#pragma once

#include "tool_usage.h"

namespace qeli::tools {

// The sub-command with its verbs; running it returns the exit code: 0 done, 1 failed, 2 wrong usage.
const SubCommand& saveSubCommand();

}  // namespace qeli::tools
