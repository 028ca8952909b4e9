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
// Loads both cursors again from their current names (default.ini's when none is set); `showNormal`
// makes the window show the normal one now.
void reloadCursors(script::ScriptContext& context, bool showNormal);
std::span<const script::CommandBinding> shellCommandRows();
std::span<const script::CommandBinding> fileCommandRows();

}  // namespace qeli::app
