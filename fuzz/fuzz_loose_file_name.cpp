// Fuzzes finding loose files by game name (Shift-JIS, backslashes, any letter case) in a small game
// folder with UTF-8 and raw Shift-JIS names, and the wildcard matching of existence checks. Input:
// a game name, optionally followed by a zero byte, a wildcard pattern, a zero byte and a file name.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "files/file_utilities.h"
#include "files/loose_file_name.h"
#include "fuzz_support.h"

using namespace qeli;
namespace fs = std::filesystem;

namespace {

void makeGameFolderOnce() {
    static bool made = [] {
        fuzzing::enterScratchFolderOnce("qeli_fuzz_loose_file_name");
        // "表示" in Shift-JIS (95 5C 8E A6): a trail byte that is a backslash.
        const char* files[] = {"Start.qls", "cg/Black.PNG", "cg/black.bmp", "SE/voice/A01.ogg",
                               "\x95\x5C\x8E\xA6/\x90\xBA.ogg", "画像/背景.png", "save/System.dat"};
        for (const char* name : files) {
            fs::path path(name);
            if (path.has_parent_path()) fs::create_directories(path.parent_path());
            std::ofstream(path) << name;
        }
        return true;
    }();
    (void)made;
}

// Names that leave the game folder would search the whole machine; the harness keeps to the folder.
bool staysInFolder(std::string_view name) {
    auto components = files::splitGameName(name);
    for (const auto& component : components)
        if (component == "/" || component == "..") return false;
    return true;
}

void checkLookup(std::string_view name) {
    for (const auto& component : files::splitGameName(name))
        if (component.empty()) __builtin_trap();
    if (!staysInFolder(name)) return;
    auto found = files::findLooseFile(name);
    std::error_code ec;
    if (found && !fs::exists(*found, ec)) __builtin_trap();
    if (found && files::looseFilePathForWriting(name) != *found) __builtin_trap();
    (void)files::fileExists(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    makeGameFolderOnce();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t zero = input.find('\0');
    checkLookup(input.substr(0, zero));
    if (zero == std::string_view::npos) return 0;
    std::string_view rest = input.substr(zero + 1);
    size_t split = rest.find('\0');
    if (split == std::string_view::npos) return 0;
    std::string_view pattern = rest.substr(0, split), text = rest.substr(split + 1);
    bool both = files::matchesWildcard(pattern, text, true) | files::matchesWildcard(pattern, text, false);
    // A pattern with no wildcards matches only its own spelling (letter case aside).
    if (pattern.find_first_of("*?") == std::string_view::npos && both && pattern.size() != text.size())
        __builtin_trap();
    return 0;
}
