// What qeli's exit code tells whoever started it (docs/command-line.md lists them for players).
#pragma once

#include "files/player_abort.h"

namespace qeli::app {

enum ExitCode : int {
    kExitPlayed = 0,          // the game ran and ended (its scripts, the player or the time limit ended it)
    kExitGameError = 1,       // the game could not start or could not go on
    kExitUsage = 2,           // the command line or the --input file is wrong
    kExitAborted = files::kAbortExitCode,  // the player chose Abort in a file box
    kExitNoGame = 4,          // the game folder holds no game, or cannot be entered
    kExitAlreadyRunning = 5,  // another copy plays the game of this folder
    kExitNoDisplay = 6,       // a window was wanted and no display can be opened
};

}  // namespace qeli::app
