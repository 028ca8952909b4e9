// `CDWait`: waits until the CD track has played a given time, or the player clicks.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::interaction {

std::span<const script::CommandBinding> cdWaitCommandRows();

}  // namespace qeli::interaction
