#include "app/player_folder.h"

#include <cinttypes>
#include <cstdio>

#include "platform/user_folders.h"

namespace qeli::app {

namespace {

// FNV-1a: stable from one version to the next, so that a game keeps its folder.
uint64_t pathHash(const std::string& path) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : path) hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    std::string name = trimmed.substr(trimmed.find_last_of('/') + 1);
    return name.empty() ? "game" : name;
}

}  // namespace

std::string perUserPlayerFolder(const std::string& dataFolder, const std::string& gameFolder) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, pathHash(gameFolder));
    return dataFolder + "/qeli/" + lastComponent(gameFolder) + "-" + hash;
}

std::optional<std::string> playerFolderFor(const std::optional<std::string>& saveDirectory,
                                           const std::string& gameFolder, bool bundledDemo) {
    if (saveDirectory) return saveDirectory;
    if (!bundledDemo && platform::canWriteInFolder(gameFolder)) return std::nullopt;
    std::string data = platform::userDataFolder();
    // Without a data folder there is nowhere else: the game folder it is, and a failed write says so.
    if (data.empty()) return std::nullopt;
    return perUserPlayerFolder(data, gameFolder);
}

}  // namespace qeli::app
