// The game with system buttons of tests/games/system_buttons, read through by --autoplay instead of
// the player's clicks of its input.txt.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/run_qeli.h"

namespace qeli::testing {
namespace {

namespace fs = std::filesystem;

TEST(KeyWaitRun, SystemButtonsGameIsReadThroughByAutoplay) {
    ScratchFolder scratch;
    const fs::path game = scratch.path() / "system_buttons";
    fs::copy(fs::path(QELI_SOURCE_DIR) / "tests" / "games" / "system_buttons", game, fs::copy_options::recursive);
    const QeliRun run = runQeliHeadless(game.string(), {"--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    JsonValue dump = dumpOf(run);
    EXPECT_EQ(dump.members["ended"].text, "finished");
    // Every page passes half a second after its text is out; no button is pressed, so no mode is
    // switched on and the sub-menu never runs.
    EXPECT_EQ(dump.members["flags"].dump(), R"({"1": 580, "10": 1, "3": 1160, "4": 1760, "5": 2350, "7": 2940})");
}

}  // namespace
}  // namespace qeli::testing
