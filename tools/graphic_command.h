// `qeli-tool graphic`: information about a picture, and taking a graphic container apart and
// putting one together.
#pragma once

#include "tool_usage.h"

namespace qeli::tools {

// The sub-command with its verbs; running it returns the exit code: 0 done, 1 failed, 2 wrong usage.
const SubCommand& graphicSubCommand();

}  // namespace qeli::tools
