#include "platform/lock_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/user_folders.h"

namespace qeli::platform {

namespace {

// Creates the folder (mode 0700) when it is missing and checks it either way; never changes the mode
// of a folder that exists, since only its owner's own choices made it so.
bool ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateFolder(path, ::getuid());
}

// $XDG_STATE_HOME/qeli, else ~/.local/state/qeli; the folders above are created as the user's own.
std::string stateFolder() {
    std::string state = absoluteEnvironmentPath("XDG_STATE_HOME");
    if (state.empty()) {
        std::string home = absoluteEnvironmentPath("HOME");
        if (home.empty()) return {};
        ::mkdir((home + "/.local").c_str(), 0700);
        state = home + "/.local/state";
    }
    ::mkdir(state.c_str(), 0700);
    return state + "/qeli";
}

}  // namespace

bool isPrivateFolder(const std::string& path, uid_t owner) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == owner && (st.st_mode & 077) == 0;
}

bool usePrivateLockFolder(const std::function<bool(const std::string&)>& use) {
    // The runtime folder is the system's to make; it is only checked.
    if (std::string runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR"); !runtime.empty() && isPrivateFolder(runtime, ::getuid()))
        if (use(runtime)) return true;
    std::string temporary = absoluteEnvironmentPath("TMPDIR");
    if (temporary.empty()) temporary = "/tmp";
    if (std::string shared = temporary + "/qeli-" + std::to_string(::getuid()); ensurePrivateFolder(shared))
        if (use(shared)) return true;
    std::string state = stateFolder();
    return !state.empty() && ensurePrivateFolder(state) && use(state);
}

}  // namespace qeli::platform
