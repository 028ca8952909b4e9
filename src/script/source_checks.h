// The checks the compiler runs over source text before compiling it: quotations, the three kinds of
// brackets, doubled operators and full-width spaces. Each failure is reported; any rejects the script.
#pragma once

#include "script/compiler_messages.h"

namespace qeli::script {

// The engine stops at the first check that fails, as the original does; a checker for authors runs
// every check, so that one run reports every problem.
enum class CheckMode { StopAtFirstFailure, RunEveryCheck };

// Whether every string closes on its line: text where one does not cannot be compiled into anything
// like what its author meant.
bool everyStringClosed(const SourceText& source);

// Runs the checks in order; true when the text passed them all.
bool checkSource(const SourceText& source, CompilerReporter& reporter, CheckMode mode = CheckMode::StopAtFirstFailure);

}  // namespace qeli::script
