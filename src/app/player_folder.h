// Where the player's files (System.dat, Already.dat, saves) go. The game folder, as the original
// keeps them, so that they stay exchangeable with it; but a game folder the player cannot write to,
// and the bundled demo (which belongs to the installation), send them to a folder of the player's:
// <data folder>/qeli/NAME-HASH/, NAME the game folder's name and HASH one of its absolute path, so
// that two games of the same name keep apart. --save-dir overrides both.
#pragma once

#include <optional>
#include <string>

namespace qeli::app {

// <dataFolder>/qeli/NAME-HASH for the game folder `gameFolder` (an absolute path).
std::string perUserPlayerFolder(const std::string& dataFolder, const std::string& gameFolder);

// The folder to use instead of the game's own, or nothing for the game's own. `gameFolder` is the
// absolute path of the game folder; `bundledDemo` says it is the demo.
std::optional<std::string> playerFolderFor(const std::optional<std::string>& saveDirectory,
                                           const std::string& gameFolder, bool bundledDemo);

}  // namespace qeli::app
