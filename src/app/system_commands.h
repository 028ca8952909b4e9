// The rows of the system commands of the application shell, which the engine's table binds.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::app {

std::span<const script::CommandBinding> systemCommandRows();

}  // namespace qeli::app
