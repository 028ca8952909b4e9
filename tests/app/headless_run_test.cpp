/*
 * Runs the qeli binary headless on small games written into scratch folders, then checks its exit
 * code, its standard error and the JSON dump it leaves. Games are either built through QlsWriter
 * or written as plain script text into start.qls. The single-instance tests build the lock name
 * the way the binary must: canonical folder path, converted to CP932, passed through
 * singleInstanceName. Other tests run the same folder twice, so what one run stores is what the
 * next run reads.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "platform/instance_lock.h"
#include "platform/text_encoding.h"
#include "support/engine_fixture.h"
#include "support/qls_writer.h"
#include "support/run_qeli.h"
#include "support/run_tool.h"

namespace qeli::app {
namespace {

using testing::QlsWriter;

// Builds a start.qls with one Confirmation call; the first test expects the dump to show it as an
// OK box that was answered OK.
void writeGreetingGame(const std::string& folder) {
    std::filesystem::create_directories(folder);
    QlsWriter w;
    w.call("Confirmation", {w.stringLiteral("caption"), w.stringLiteral("hello"), w.intConstant(1)});
    w.writeTo(folder + "/start.qls");
}

// Nothing in this script waits, so the dump reports zero virtual time alongside the finished
// ending.
TEST(HeadlessRun, RunsStartScriptAndDumpsHowItEnded) {
    testing::ScratchFolder scratch;
    writeGreetingGame(scratch.file("game"));
    auto run = testing::runQeliHeadless(scratch.file("game"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.dump.find("\"ended\": \"finished\""), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find("\"virtualTimeMs\": 0"), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find(R"({"caption": "caption", "text": "hello", "buttons": "OK", "answer": "OK"})"),
              std::string::npos)
        << run.dump;
}

TEST(HeadlessRun, ASecondInstanceInTheSameFolderRefusesToStart) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::string other = scratch.file("other");
    writeGreetingGame(game);
    writeGreetingGame(other);
    // This process stands for a first instance running in `game`.
    auto held = platform::InstanceLock::acquire(
        singleInstanceName(platform::utf8ToCp932(std::filesystem::canonical(game).string()).value()));
    // The lock is taken by this test process under the name the binary computes for `game`, so to
    // the binary it looks like another instance already owns that folder.
    ASSERT_TRUE(held);

    // The refused run must exit with 5 and print its reason as one line starting "qeli: ".
    auto second = testing::runQeliHeadless(game);
    EXPECT_EQ(second.exitCode, 5);
    const std::string reason = std::filesystem::canonical(game).string() + ": another qeli is playing this game";
    EXPECT_NE(second.output.find("\nqeli: " + reason + "\n"), std::string::npos) << second.output;
    // Even when refused, the run still shows a message box, which the dump records before it
    // records the error ending.
    EXPECT_NE(second.dump.find(R"("caption": "２重起動 Error", "text": "同一アプリケーションが既に起動されています")"),
              std::string::npos)
        << second.dump;
    EXPECT_NE(second.dump.find("\"ended\": \"error\",\n  \"error\": \"" + reason + "\""), std::string::npos);
    // No "hello" box means the start script never ran.
    EXPECT_EQ(second.dump.find("\"hello\""), std::string::npos);

    // A different folder has a different canonical path and therefore a different lock name, so
    // this run plays normally.
    auto elsewhere = testing::runQeliHeadless(other);
    EXPECT_NE(elsewhere.dump.find("\"hello\""), std::string::npos) << elsewhere.dump;
}

// Two real processes: the first runs a script that never ends, the second starts in the same folder.
TEST(HeadlessRun, TwoProcessesInOneFolder) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    // A label followed by a jump back to it makes a loop that never ends, so the first process
    // keeps its lock until it is killed.
    std::ofstream(game + "/start.qls") << "forever\nScriptJump(forever)\n";
    std::string name = singleInstanceName(platform::utf8ToCp932(std::filesystem::canonical(game).string()).value());

    // execl only returns if it fails; the child then exits with 127 so it never runs the rest of
    // the test.
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(QELI_BINARY, QELI_BINARY, "--headless", game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the first process has the lock file open (trying the lock here could take it first).
    auto holdsLockFile = [&] {
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(first) + "/fd", ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == platform::InstanceLock::pathFor(name)) return true;
        return false;
    };
    bool held = false;
    // Polls up to 500 times with 10 ms between tries, about five seconds in all, before giving up.
    for (int i = 0; i < 500 && !held; ++i) {
        held = holdsLockFile();
        if (!held) usleep(10'000);
    }
    ASSERT_TRUE(held) << "the first process never took the lock";
    auto second = testing::runQeliHeadless(game);
    // The child is killed and reaped before the final check, so its lock is released and this
    // process can take it.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_NE(second.dump.find("同一アプリケーションが既に起動されています"), std::string::npos) << second.dump;
    // The lock goes with the process: after the first one is gone, the folder is free again.
    EXPECT_TRUE(platform::InstanceLock::acquire(name));
}

TEST(HeadlessRun, WhatThePlayerEarnedSurvivesTheNextRun) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    // Each run adds 1 to GlobalFlag[3], appends "x" to GlobalString[2], stores PlayTime() in
    // Flag[1] and then waits 3000 ms.
    std::ofstream(game + "/start.qls") << "GlobalFlag[3] = GlobalFlag[3] + 1\n"
                                          "GlobalString[2] = GlobalString[2] + \"x\"\n"
                                          "Flag[1] = PlayTime()\n"
                                          "Wait(3000)\n";
    auto first = testing::runQeliHeadless(game);
    EXPECT_NE(first.dump.find("\"globalFlags\": {\"3\": 1}"), std::string::npos) << first.dump;
    // The second run starts from the first run's globals, giving 2 and "xx"; the 3000 ms waited in
    // the first run shows up in Flag[1] as 3.
    auto second = testing::runQeliHeadless(game);
    EXPECT_NE(second.dump.find("\"globalFlags\": {\"3\": 2}"), std::string::npos) << second.dump;
    EXPECT_NE(second.dump.find("\"globalStrings\": {\"2\": \"xx\"}"), std::string::npos);
    EXPECT_NE(second.dump.find("\"flags\": {\"1\": 3}"), std::string::npos);  // the first run's play time

    // The tool reads the Already.dat file in the game folder and prints its contents as JSON.
    auto readText = testing::runTool("save info " + game + "/Already.dat");
    EXPECT_NE(readText.output.find(R"({"name": "start.qls", "size": )"), std::string::npos) << readText.output;
    // Searches again after the first match: start.qls must be listed only once, even though it ran
    // in both runs.
    EXPECT_EQ(readText.output.find("start.qls", readText.output.find("start.qls") + 1), std::string::npos);
}

TEST(HeadlessRun, AScriptThatNeverWaitsEndsAsAtTheTimeLimit) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    // Sets a flag and then loops without ever waiting, so the run can only stop at the time limit;
    // the flag set before the loop still shows in the dump.
    std::ofstream(game + "/start.qls") << "Flag[1] = 1\nforever\nScriptJump(forever)\n";
    auto run = testing::runQeliHeadless(game);
    EXPECT_NE(run.dump.find("\"ended\": \"time-limit\""), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find("\"flags\": {\"1\": 1}"), std::string::npos);
    EXPECT_NE(run.output.find("without waiting"), std::string::npos) << run.output;
}

TEST(HeadlessRun, TheDumpCountsCommandsThatHaveNoImplementation) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    // Three commands share one line; the two SelectID calls and the one Case2 are counted, and the
    // run still reaches Flag[1].
    std::ofstream(game + "/start.qls") << "SelectID() Case2(\"a\") SelectID()\nFlag[1] = 1\n";
    auto run = testing::runQeliHeadless(game);
    EXPECT_NE(run.dump.find("\"unhandled\": {\"SelectID\": 2, \"Case2\": 1}"), std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find("\"flags\": {\"1\": 1}"), std::string::npos);

    // The default ofstream mode truncates the file, so this rewrites start.qls; the counts then
    // come back empty, which shows they are kept per run.
    std::ofstream(game + "/start.qls") << "Flag[1] = 1\n";
    EXPECT_NE(testing::runQeliHeadless(game).dump.find("\"unhandled\": {}"), std::string::npos);
}

// A folder without a game is refused before anything is written into it.
TEST(HeadlessRun, AFolderWithoutAGameIsRefusedAndLeftAlone) {
    testing::ScratchFolder scratch;
    const std::string folder = scratch.file("not-a-game");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/readme.txt") << "notes\n";
    // The folder holds only readme.txt, so the run must exit with 4 and print exactly one line.
    auto run = testing::runQeliHeadless(folder);
    EXPECT_EQ(run.exitCode, 4);
    const std::string reason = std::filesystem::canonical(folder).string() + ": no game here (no start.qls, loose or in an archive)";
    EXPECT_EQ(run.output, "qeli: " + reason + "\n");
    EXPECT_NE(run.dump.find("\"ended\": \"error\",\n  \"error\": \"" + reason + "\""), std::string::npos) << run.dump;
    // Afterwards the folder must hold only readme.txt, so neither a lock file nor player files
    // were created in it.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"readme.txt"});
}

}  // namespace
}  // namespace qeli::app
