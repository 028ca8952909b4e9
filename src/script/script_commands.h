// The rows of the commands the script engine itself owns, which app binds into the command table.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::script {

// `=`, `Random`, `sin`, `cos`, `tan`, `StringLength`, `FlagReset`.
std::span<const CommandBinding> valueCommandRows();
// `If`, `if`, `TTE`, `ScriptCall`, `ScriptJump`, `Return`, `Restart`, `ScriptExit`.
std::span<const CommandBinding> controlFlowCommandRows();
// `Wait`, `TimerStart`, `TimerWait`, `TimerGet`.
std::span<const CommandBinding> timedWaitCommandRows();

}  // namespace qeli::script
