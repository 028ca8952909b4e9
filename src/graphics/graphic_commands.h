// The rows of the graphic commands (loading graphics into layers and changing layers and sprites),
// which app binds into the command table.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::graphics {

// graphic_commands.cpp, graphic_motion_commands.cpp, sprite_commands.cpp, draw_state_commands.cpp,
// transition_commands.cpp, weather_commands.cpp, shake.cpp.
std::span<const script::CommandBinding> graphicCommandRows();
std::span<const script::CommandBinding> graphicMotionCommandRows();
std::span<const script::CommandBinding> spriteCommandRows();
std::span<const script::CommandBinding> drawStateCommandRows();
std::span<const script::CommandBinding> transitionCommandRows();
std::span<const script::CommandBinding> weatherCommandRows();
std::span<const script::CommandBinding> shakeCommandRows();

}  // namespace qeli::graphics
