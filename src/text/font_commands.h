// The font commands: slots, the text defaults and the image fonts.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::text {

std::span<const script::CommandBinding> fontCommandRows();

}  // namespace qeli::text
