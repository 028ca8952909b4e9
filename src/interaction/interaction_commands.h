// The player-interaction command rows, which app/engine_commands.cpp binds.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::interaction {

// KeyWait and its variants, the function mask and the show and hide lists.
std::span<const script::CommandBinding> keyWaitCommandRows();
// The reading modes (skip, already-skip, auto, skip-no-draw, their cancel-by-click switches, mode
// exclusive), the script's skip level and what the game allows (save, load, sub-menu).
std::span<const script::CommandBinding> readingModeCommandRows();
// SystemKeySetKeyInSkip and the other seven system key tables.
std::span<const script::CommandBinding> systemKeyCommandRows();
// Recording and clearing the history, and the settings of its view.
std::span<const script::CommandBinding> historyCommandRows();

}  // namespace qeli::interaction
