// Opening a file or a link with the program the desktop chooses for it (xdg-open), as the player would
// by double-clicking it: started directly with its arguments, never through a shell, so that no name
// a game passes is interpreted as a command. Headless runs only log what would be opened.
#pragma once

#include <string>

namespace qeli::platform {

// `target`: a path or a link (UTF-8), opened in `directory` when that is not empty. True once the
// opener has started; whether the program it chooses works is not known.
bool openWithDesktop(const std::string& target, const std::string& directory);

}  // namespace qeli::platform
