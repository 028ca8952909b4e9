// The engine's command table, assembled from the rows every subsystem exports.
#pragma once

#include <span>
#include <vector>

#include "script/command_table.h"

namespace qeli::app {

// Each subsystem's rows, in the order the engine binds them.
std::vector<std::span<const script::CommandBinding>> engineCommandRows();
// The table with every command handler the engine has.
const script::CommandTable& engineCommandTable();

}  // namespace qeli::app
