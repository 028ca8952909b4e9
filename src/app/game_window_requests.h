// Menu command 40023 ("タイトルへ戻る") and WM_CLOSE: the questions the game window asks for them.
#pragma once

#include "script/run_control.h"

namespace qeli::app {

// Main thread. Unless `noQuestion`, asks the player first; on OK, or at once otherwise, sets the
// restart flag. True when the flag was set.
bool askReturnToTitle(script::RunControl& run, bool noQuestion);
// Main thread. Asks the player; on OK records the quit and sets the script-exit flag.
bool askToQuit(script::RunControl& run);

}  // namespace qeli::app
