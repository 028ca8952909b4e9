// error.log in the game folder: one line per problem the player should be able to report.
#pragma once

#include <string_view>

namespace qeli::files {

// Appends the line (Shift-JIS, as the game spells its names); a headless run also shows it on
// standard error, since no one reads the log during tests and scripted runs.
void logErrorLine(std::string_view line);

}  // namespace qeli::files
