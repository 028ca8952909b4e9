// The folders a player's own files may go to, and whether the player may write into a folder.
#pragma once

#include <string>

namespace qeli::platform {

// The value of an environment variable that names a folder: empty when unset or not absolute.
std::string absoluteEnvironmentPath(const char* name);

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty
// when neither can be found.
std::string userDataFolder();
// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty
// when neither can be found.
std::string userConfigFolder();

// True when this user may make files in the folder. A folder with no write permission for anyone
// counts as read-only even for the superuser, who could write anyway: someone marked it so.
bool canWriteInFolder(const std::string& path);

}  // namespace qeli::platform
