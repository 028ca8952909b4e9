// Font slots a game defines outlive the session: the qeli binary writes them to System.dat and
// takes them back at the next start, so a later run that defines another slot keeps both.
#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"
#include "support/run_qeli.h"
#include "support/run_tool.h"

namespace qeli::testing {
namespace {

TEST(FontSlotsRun, SlotsSurviveTheNextRun) {
    ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    std::ofstream(game + "/start.qls") << "DefaultFontSet(2, \"IPAMincho\", 30, 700, 20, 40)\n";
    ASSERT_EQ(runQeliHeadless(game).exitCode, 0);
    std::ofstream(game + "/start.qls") << "DefaultFontSet(3, \"IPAGothic\", -16, 400)\n";
    ASSERT_EQ(runQeliHeadless(game).exitCode, 0);

    auto info = runTool("save info " + game + "/System.dat");
    EXPECT_NE(info.output.find(R"({"slot": 2, "height": 30, "face": "IPAMincho", "pitch": 20, "lineAdvance": 40})"),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find(R"({"slot": 3, "height": -16, "face": "IPAGothic", "pitch": -16, "lineAdvance": -16})"),
              std::string::npos);
    EXPECT_EQ(info.output.find(R"("slot": 0)"), std::string::npos) << "slots no one set stay empty";
}

}  // namespace
}  // namespace qeli::testing
