#include "platform/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "platform/backend.h"
#include "platform/terminal_text.h"

extern char** environ;

namespace qeli::platform {

namespace {

bool spawnOpener(const std::string& target, const std::string& directory) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    // The opener may outlive the call (some desktops run the program in its place); its exit is
    // collected aside, so that it leaves no zombie and the game does not wait for it.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool openWithDesktop(const std::string& target, const std::string& directory) {
    if (target.empty()) return false;
    if (backend().isHeadless()) {
        std::fprintf(stderr, "qeli: would open %s (not in a headless run)\n", escapeForTerminal(target).c_str());
        return true;
    }
    return spawnOpener(target, directory);
}

}  // namespace qeli::platform
