// Abort in a file box: the player gives up on the whole game, which ends at once, as the original
// does, without writing anything.
#pragma once

#include <string_view>

namespace qeli::files {

inline constexpr int kAbortExitCode = 3;

// Says on standard error which file the player gave up on, and ends the process.
[[noreturn]] void endAfterAbort(std::string_view fileName);

}  // namespace qeli::files
