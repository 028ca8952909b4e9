// `qeli-tool archive list|extract|pack`: .qlc archives in and out.
#pragma once

#include "tool_usage.h"

namespace qeli::tools {

// The sub-command with its verbs; running it returns the exit code: 0 done, 1 failed, 2 wrong usage.
const SubCommand& archiveSubCommand();

}  // namespace qeli::tools
