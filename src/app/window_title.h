// The game window's title before the game sets its own caption: the program and the game folder's
// name, so that a window list tells games apart.
#pragma once

#include <string>
#include <string_view>

namespace qeli::app {

// "qeli — FOLDER" for the folder at `folderPath` (trailing slashes ignored); "qeli" for the root.
// Bytes of the name that are not UTF-8 are shown as escapes.
std::string defaultWindowTitle(std::string_view folderPath);

}  // namespace qeli::app
