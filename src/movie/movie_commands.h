// The movie commands: `MoviePlay` and the movie volume.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::movie {

std::span<const script::CommandBinding> movieCommandRows();

}  // namespace qeli::movie
