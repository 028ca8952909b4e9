// Boxes a script raises in a loop: the dump keeps the first 1,000 and counts the rest, standard
// error prints the box once and counts its repeats, and control bytes never reach the terminal raw.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/json_value.h"
#include "support/run_qeli.h"

namespace qeli::app {
namespace {

TEST(BoxRecordRun, BoxesInALoopAreKeptUpToALimitAndCounted) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", testing::sjis("loop\n"
                                                         "Confirmation(\"同じ\")\n"
                                                         "Flag[1] = Flag[1] + 1\n"
                                                         "If (Flag[1] < 1500) { ScriptJump(loop) }\n"
                                                         "Confirmation(\"違う\")\n"));
    auto run = testing::runQeliHeadless(game);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto dump = testing::parseJson(run.dump);
    ASSERT_TRUE(dump) << run.dump;
    EXPECT_EQ(dump->members.at("boxes").items.size(), 1000u);
    EXPECT_EQ(dump->members.at("boxesNotKept").dump(), "501");
    EXPECT_EQ(run.output, "qeli: message box [確認] 同じ (OKCANCEL) -> CANCEL\n"
                          "qeli: (1499 more of the same)\n"
                          "qeli: message box [確認] 違う (OKCANCEL) -> CANCEL\n");
}

TEST(BoxRecordRun, ControlBytesAreEscapedOnTheTerminalAndKeptInTheDump) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "Confirmation(\"a\x1b]0;owned\x07z\")\n");
    auto run = testing::runQeliHeadless(game);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "qeli: message box [\xE7\xA2\xBA\xE8\xAA\x8D] a\\x1b]0;owned\\x07z (OKCANCEL) -> CANCEL\n");
    EXPECT_NE(run.dump.find(R"("text": "a\u001b]0;owned\u0007z")"), std::string::npos) << run.dump;
}

}  // namespace
}  // namespace qeli::app
