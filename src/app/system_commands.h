// The rows of the system commands of the application shell, which the engine's table binds: boxes,
// number text and the explicit writes of the system files; the clock; the cursor; the window and the
// desktop; files on disk and extraction from the archives.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::app {

std::span<const script::CommandBinding> systemCommandRows();
std::span<const script::CommandBinding> clockCommandRows();
std::span<const script::CommandBinding> cursorCommandRows();
std::span<const script::CommandBinding> shellCommandRows();
std::span<const script::CommandBinding> fileCommandRows();

}  // namespace qeli::app
