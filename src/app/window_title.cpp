/*
 * Builds the window title from the last component of the game folder's path, with the name escaped
 * for display.
 */
#include "app/window_title.h"

#include "platform/terminal_text.h"

namespace qeli::app {

std::string defaultWindowTitle(std::string_view folderPath) {
    while (folderPath.size() > 1 && folderPath.back() == '/') folderPath.remove_suffix(1);
    size_t slash = folderPath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? folderPath : folderPath.substr(slash + 1);
    // A lone "/" survives the trailing-slash loop; rfind finds it at 0 and the name after it is
    // empty, so the root gets "qeli".
    if (name.empty()) return "qeli";
    return "qeli — " + platform::escapeForTerminal(name);
}

}  // namespace qeli::app
