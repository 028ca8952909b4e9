// The engine's dialogs other than message boxes, from any thread: each runs on the main thread and
// takes the next scripted answer (message_box.h), as a box does.
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace qeli::platform {

std::optional<DisplaySizeDialogState> showDisplaySizeDialog(const DisplaySizeDialogState& opening);
VolumeDialogState showVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed);
std::optional<std::string> showSaveFileDialog(const std::string& title, const std::string& suggestedName);

}  // namespace qeli::platform
