// The minigame's command row, which app binds into the command table.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::minigame {

std::span<const script::CommandBinding> minigameCommandRows();

}  // namespace qeli::minigame
