/*
 * Asks for a save path by running a desktop chooser program, zenity first and then kdialog, and
 * reading the chosen path from its standard output. runProgram spawns without a shell, collects
 * the output and waits for the exit code. A program that could not run is marked not started, so
 * the loop tries the next chooser.
 */
#include "platform/desktop_file_chooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace qeli::platform {

namespace {

struct ProgramRun {
    bool started = false;
    int exitCode = -1;
    std::string output;
};

// Runs the program with its standard output read back; its standard input is the null device.
ProgramRun runProgram(std::vector<std::string> arguments) {
    ProgramRun run;
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except the write end that dup2 places on
    // its standard output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    run.started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed before reading; otherwise read would never see end of file
    // after the child exits.
    close(pipeEnds[1]);
    char buffer[4096];
    // The loop ends at end of file (read returns 0). It retries on EINTR and stops on any other
    // error.
    for (ssize_t got; run.started && (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) run.output.append(buffer, size_t(got));
        else if (errno != EINTR) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    if (run.started && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    // A program that could not be executed exits with 127 from the spawned child.
    if (run.exitCode == 127) run.started = false;
    return run;
}

}  // namespace

ChooserOutcome chooseSaveFileWithDesktop(const std::string& title, const std::string& suggestedName) {
    const std::vector<std::vector<std::string>> choosers = {
        {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=" + title, "--filename=" + suggestedName},
        {"kdialog", "--title", title, "--getsavefilename", suggestedName},
    };
    for (const auto& arguments : choosers) {
        ProgramRun run = runProgram(arguments);
        if (!run.started) continue;
        ChooserOutcome outcome{true, std::nullopt};
        while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r')) run.output.pop_back();
        // A non-zero exit or empty output counts as a cancel: available stays true and path stays
        // null.
        if (run.exitCode == 0 && !run.output.empty()) outcome.path = std::move(run.output);
        return outcome;
    }
    // No chooser program could be started: available is false.
    return {};
}

}  // namespace qeli::platform
