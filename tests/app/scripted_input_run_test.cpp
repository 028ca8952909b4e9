// The game of tests/games/scripted_input played by its input.txt: the pictures shot at the chosen
// virtual times, the boxes on standard error; and --input files that are refused at the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/graphic_decoding.h"
#include "graphics/surface.h"
#include "platform/file_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"

namespace qeli::app {
namespace {

namespace fs = std::filesystem;

// Reads and decodes one shot. EXPECT is used rather than ASSERT because gtest's ASSERT macros need
// a void function, so a failure is reported and an empty surface comes back.
graphics::Surface picture(const std::string& path) {
    graphics::Surface surface;
    auto bytes = platform::readWholeFile(path);
    EXPECT_TRUE(bytes) << path;
    EXPECT_TRUE(bytes && graphics::loadFromMemory(surface, *bytes)) << path;
    return surface;
}

// Only the low 24 colour bits are compared; the top byte of the pixel is masked off.
uint32_t rgb(const graphics::Surface& s, int x, int y) { return s.pixel(x, y) & 0xFFFFFF; }

TEST(ScriptedInputRun, ShotsShowTheFrameAtTheirTimes) {
    testing::ScratchFolder scratch;
    // The game is copied so that the run reads and writes inside the scratch folder.
    fs::copy(fs::path(QELI_SOURCE_DIR) / "tests/games/scripted_input", scratch.path() / "game", fs::copy_options::recursive);
    std::string shots = scratch.file("shots");
    auto run = testing::runQeliHeadless(scratch.file("game"),
                                        {"--input", scratch.file("game/input.txt"), "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The shot names come from the shot events in input.txt.
    graphics::Surface before = picture(shots + "/picture.png");
    graphics::Surface after = picture(shots + "/restarted.png");
    ASSERT_EQ(before.width(), 640);
    EXPECT_EQ(rgb(before, 100, 100), 0x0000FFu) << "the picture of the first run";
    // 139 is still blue and 140 is white: the blue area's last pixel is at 139 on both axes.
    EXPECT_EQ(rgb(before, 139, 139), 0x0000FFu);
    EXPECT_EQ(rgb(before, 140, 140), 0xFFFFFFu);
    EXPECT_EQ(rgb(before, 300, 200), 0xFFFFFFu) << "not yet";
    ASSERT_EQ(after.width(), 640);
    EXPECT_EQ(rgb(after, 300, 200), 0x0000FFu) << "the picture of the run after the return to the title";
    // The box, its caption, text and button set, and the OK it was answered with are logged in
    // exactly this form.
    EXPECT_NE(run.output.find("qeli: message box [確認] タイトルへ戻りますか？ (OKCANCEL) -> OK\n"), std::string::npos)
        << run.output;

    // A second run with the same input must produce the same dump.
    auto again = testing::runQeliHeadless(scratch.file("game"),
                                          {"--input", scratch.file("game/input.txt"), "--screenshot-dir", shots});
    EXPECT_EQ(again.dump, run.dump) << "a scripted run is the same every time";
}

TEST(ScriptedInputRun, ABadInputFileIsRefusedBeforeTheGameStarts) {
    testing::ScratchFolder scratch;
    std::string game = scratch.file("game");
    fs::create_directories(game);
    std::ofstream(game + "/start.qls") << "Flag[1] = 1\n";
    // text is what goes into input.txt; more, when not empty, replaces the default --input
    // argument; line is the whole expected output.
    struct Case {
        std::string text;
        std::vector<std::string> more;
        std::string line;
    };
    std::string input = scratch.file("input.txt");
    const Case cases[] = {
        {"500 key 13\n600 klick 1 2\n", {}, "qeli: " + input + ":2: unknown event 'klick'\n"},
        {"500 shot title\n", {}, "qeli: " + input + ": shot needs --screenshot-dir\n"},
        {"5 k\x1b[2J\n", {}, "qeli: " + input + ":1: unknown event 'k\\x1b[2J'\n"},
        {"", {"--input", scratch.file("missing.txt")}, "qeli: cannot read the input file " + scratch.file("missing.txt") + "\n"},
    };
    // Every case reuses the same input.txt path, so the file is rewritten before each run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::writeFile(input, c.text);
        // The missing-file case brings its own arguments, pointing --input at a file that is never
        // written.
        std::vector<std::string> arguments = c.more.empty() ? std::vector<std::string>{"--input", input} : c.more;
        auto run = testing::runQeliHeadless(game, arguments);
        // Exit code 2 with a single error line marks the refusal; the escape character of the
        // third case must be printed as the four characters \x1b, not sent raw.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, c.line);
        EXPECT_TRUE(run.dump.empty()) << "the game never ran";
    }
}

}  // namespace
}  // namespace qeli::app
