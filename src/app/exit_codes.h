// What qeli's exit code tells whoever started it (docs/command-line.md lists them for players).
#pragma once

namespace qeli::app {

// The game ran and ended: its scripts, a script, the player or the headless time limit ended it.
inline constexpr int kExitPlayed = 0;
// The game could not start or could not go on.
inline constexpr int kExitGameError = 1;
// The command line or the --input file is wrong.
inline constexpr int kExitUsage = 2;
// 3 (files::kAbortExitCode): the player chose Abort in a file box, which ends the process at once.
// The game folder holds no game, or cannot be entered.
inline constexpr int kExitNoGame = 4;
// Another copy plays the game of this folder.
inline constexpr int kExitAlreadyRunning = 5;
// A window was wanted and no display can be opened.
inline constexpr int kExitNoDisplay = 6;

}  // namespace qeli::app
