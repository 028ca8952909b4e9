// SIGINT and SIGTERM end a run of the real binary as the menu's quit does, without its question:
// exit code 0, what the player earned in System.dat and Already.dat, the dump written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A game that earns a global flag, then waits for ever.
std::string writeEndlessGame(const testing::ScratchFolder& scratch) {
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "GlobalFlag[1] = 9\nforever\nWait(1000)\nScriptJump(forever)\n");
    return game;
}

pid_t startQeli(const std::vector<std::string>& arguments, bool checkLeaks = true) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!checkLeaks) {
        const char* options = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(QELI_BINARY)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QELI_BINARY, argv.data());
    _exit(127);
}

// The exit code, or -1 when the process did not end within the time (it is then killed).
int exitCodeWithin(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The game has started once its first System.dat write is there; then it is given time to play.
void waitUntilPlaying(const std::string& game, std::chrono::milliseconds settle) {
    for (int i = 0; i < 500 && !fs::exists(game + "/System.dat"); ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(settle);
}

void expectEndedLikeTheMenusQuit(const std::string& game, const std::string& dump) {
    EXPECT_NE(testing::readFileText(dump).find("\"ended\": \"quit\""), std::string::npos) << testing::readFileText(dump);
    auto system = platform::readWholeFile(game + "/System.dat");
    ASSERT_TRUE(system && system->size() > 120);
    EXPECT_EQ((*system)[116 + 4], 9);  // GlobalFlag[1]
    EXPECT_TRUE(fs::exists(game + "/Already.dat"));
}

TEST(TerminationSignals, EndAHeadlessRunLikeTheMenusQuit) {
    for (int signal : {SIGINT, SIGTERM}) {
        testing::ScratchFolder scratch;
        const std::string game = writeEndlessGame(scratch);
        const std::string dump = scratch.file("dump.json");
        pid_t pid = startQeli({"--headless", game, "--dump", dump, "--time-limit", "100000000000"});
        waitUntilPlaying(game, 300ms);
        kill(pid, signal);
        EXPECT_EQ(exitCodeWithin(pid, 20s), 0) << strsignal(signal);
        expectEndedLikeTheMenusQuit(game, dump);
    }
}

// Run by the window_under_xvfb test. The game waits for the player in a box, which gives up.
TEST(SdlRunTest, SigtermEndsAWindowedRunLikeTheMenusQuit) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    // The missing CD track's line in error.log tells the test that the scripts have set the flag.
    testing::writeFile(game + "/start.qls",
                       "GlobalFlag[1] = 9\nCD(2)\nConfirmation(\"caption\", \"text\", 1)\nFlag[1] = 1\n");
    const std::string dump = scratch.file("dump.json");
    // Xvfb's GL driver keeps allocations of its compiled code for the process's life, which the leak
    // check would report; the engine's own leaks are checked in the headless runs.
    pid_t pid = startQeli({game, "--dump", dump}, false);
    for (int i = 0; i < 1500 && !fs::exists(game + "/error.log"); ++i) std::this_thread::sleep_for(20ms);
    waitUntilPlaying(game, 300ms);
    kill(pid, SIGTERM);
    EXPECT_EQ(exitCodeWithin(pid, 20s), 0);
    expectEndedLikeTheMenusQuit(game, dump);
    EXPECT_NE(testing::readFileText(dump).find("\"flags\": {}"), std::string::npos) << "the scripts stopped";
}

}  // namespace
}  // namespace qeli::app
