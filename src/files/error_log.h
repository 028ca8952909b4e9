// error.log in the current folder: one line per problem the player does not see in a box (a missing
// picture, a ripped CD track that is not there, a MIDI file that cannot be played).
#pragma once

#include <string_view>

namespace qeli::files {

// Appends `line` (Shift-JIS, as the game spelled its names) and a line break. A headless run also
// prints it on standard error, converted, since no one reads the log during a test or a script.
void appendToErrorLog(std::string_view line);

}  // namespace qeli::files
