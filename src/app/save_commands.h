// The commands of save slots: saving, loading, checking, deleting, copying, comment changes, `Index`.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::app {

std::span<const script::CommandBinding> saveCommandRows();

}  // namespace qeli::app
