// The sound commands: numbered sounds, their volumes and fades, the sound groups and the voices.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::sound {

std::span<const script::CommandBinding> soundCommandRows();
std::span<const script::CommandBinding> soundGroupCommandRows();

}  // namespace qeli::sound
