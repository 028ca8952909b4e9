/*
 * Checks the pieces that run before a game starts: the single-instance name derived from the game
 * directory, the parsing of the command line, and the choice of display mode and window size. The
 * instance-name cases cover separators next to double-byte characters and the 260-character limit.
 * The command-line cases read every option once and list the inputs that are refused with an error
 * text. The display cases cover the automatic mode pick, the base size that stands when no mode
 * fits, and shrinking a window into the work area.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/display_size.h"
#include "app/display_state.h"
#include "files/engine_settings.h"
#include "saved/preferences.h"
#include "app/single_instance.h"

namespace qeli::app {
namespace {

TEST(SingleInstanceName, TurnsSeparatorsIntoUnderscoresButNotTrailBytes) {
    // Backslashes become underscores; the colon is kept.
    EXPECT_EQ(singleInstanceName("C:\\Games\\Demo"), "Global\\QeliSystemRunning-C:_Games_Demo");
    // 0x95 0x5C is one double-byte character whose trail byte is a backslash: it stays whole.
    EXPECT_EQ(singleInstanceName("C:\\\x95\x5C\\x"), "Global\\QeliSystemRunning-C:_\x95\x5C_x");
}

TEST(SingleInstanceName, LongDirectoriesKeepTheirTailInExactly260Characters) {
    std::string directory = "/" + std::string(300, 'a') + "/tail";
    // The directory is 306 characters and the prefix 25, so the name would be 331: the front is
    // cut, dropping the leading slash, while the tail stays and its forward slash is left as is.
    std::string name = singleInstanceName(directory);
    EXPECT_EQ(name.size(), kInstanceNameLength);
    EXPECT_TRUE(name.starts_with("Global\\QeliSystemRunning-aaa"));
    EXPECT_TRUE(name.ends_with("aaa/tail"));
    // Reaching 260 exactly already truncates; one short of it does not.
    std::string prefix = "Global\\QeliSystemRunning-";
    // 260 - 25 = 235 letters make exactly 260 characters.
    EXPECT_EQ(singleInstanceName(std::string(260 - prefix.size(), 'b')).size(), 260u);
    EXPECT_EQ(singleInstanceName(std::string(259 - prefix.size(), 'b')).size(), 259u);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // The single-dash -other is accepted, unlike the unknown --frobnicate below; --font-map splits
    // at '=' and repeated mappings keep their order.
    auto line = parseCommandLine({"game", "--headless", "--dump", "out.json", "--time-limit", "5000", "-WindowConfig",
                                  "-other", "--font-map", "ＭＳ 明朝=IPAexMincho", "--font-map", "A=B"},
                                 error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->gameDirectory, "game");
    EXPECT_TRUE(line->headless);
    EXPECT_TRUE(line->windowConfig);
    EXPECT_EQ(line->dumpFile, "out.json");
    EXPECT_EQ(line->timeLimitMs, 5000u);
    using Mapping = std::pair<std::string, std::string>;
    EXPECT_EQ(line->fontMap.overrides, (std::vector<Mapping>{{"ＭＳ 明朝", "IPAexMincho"}, {"A", "B"}}));
}

TEST(CommandLine, RejectsWhatItCannotRead) {
    const std::vector<std::vector<std::string>> bad = {
        {"--dump"}, {"--time-limit", "soon"}, {"--time-limit", "-5"}, {"--frobnicate"}, {"a", "b"}, {"--font-map", "=B"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DisplaySize, AutoModePicksTheSmallestModeThatHoldsTheGame) {
    using platform::DisplayMode;
    std::vector<DisplayMode> modes = {{1920, 1080, 32}, {800, 600, 8}, {1024, 768, 32}, {800, 600, 16}, {640, 480, 32}};
    // Of the two 800 x 600 modes the 16-bit one is picked over the 8-bit one.
    auto mode = autoDisplayMode(modes, 800, 600);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->width, 800);
    EXPECT_EQ(mode->bitsPerPixel, 16);
    // 2000 x 2000 holds the game but has 8 bits per pixel, and nothing is returned.
    EXPECT_FALSE(autoDisplayMode({{640, 480, 32}, {2000, 2000, 8}}, 800, 600));

    DisplayState state;
    files::EngineSettings settings;
    settings.baseWidth = 4000;
    settings.baseHeight = 3000;
    computeDisplaySize(state, settings, saved::Preferences{});  // the headless desktop has no such mode: the base size stands
    EXPECT_EQ(state.displayWidth, 4000);
    EXPECT_EQ(state.displayHeight, 3000);
}

TEST(DisplaySize, WindowsTooLargeForTheWorkAreaShrinkWithTheirAspect) {
    DisplayState state;
    state.windowWidth = 1600;
    state.windowHeight = 1200;
    fitWindowIntoWorkArea(state, {1280, 1000, 6, 6, 23});
    // 956 is 1200 × 1275 / 1600 = 956.25 rounded down, keeping the 4:3 aspect.
    EXPECT_EQ(state.windowWidth, 1275);
    EXPECT_EQ(state.windowHeight, 956);
    // A window that already fits keeps its size.
    state.windowWidth = 640;
    state.windowHeight = 480;
    fitWindowIntoWorkArea(state, {1280, 1000, 6, 6, 23});
    EXPECT_EQ(state.windowWidth, 640);
    EXPECT_EQ(state.windowHeight, 480);
}

}  // namespace
}  // namespace qeli::app
