/*
 * Finds the user's data and settings folders from XDG variables, falling back to HOME, and accepts
 * only absolute values.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qeli::platform {

std::string absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A relative value counts as unset: XDG_DATA_HOME=data is ignored and ~/.local/share is used.
    return value && *value == '/' ? value : std::string();
}

std::string userDataFolder() {
    if (std::string data = absoluteEnvironmentPath("XDG_DATA_HOME"); !data.empty()) return data;
    std::string home = absoluteEnvironmentPath("HOME");
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string userConfigFolder() {
    if (std::string config = absoluteEnvironmentPath("XDG_CONFIG_HOME"); !config.empty()) return config;
    std::string home = absoluteEnvironmentPath("HOME");
    return home.empty() ? std::string() : home + "/.config";
}

bool canWriteInFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A mode-0555 folder fails here even where access() would allow the superuser. X_OK is needed
    // to create entries.
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace qeli::platform
