// What the real qeli binary tells whoever started it: help and version, exit codes with one line on
// standard error, the file-access box of scripts, the screen mode of the command line, and where the
// player's files go.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/player_folder.h"
#include "files/archive_writer.h"
#include "platform/file_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/json_value.h"
#include "support/run_qeli.h"

namespace qeli::app {
namespace {

namespace fs = std::filesystem;
using testing::dumpOf;
using testing::JsonValue;

// Sorted so that comparisons with expected lists do not depend on the order in which the directory
// is listed.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HonestRuns, HelpVersionAndOptionsItDoesNotKnow) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* standardOutput;  // a pattern
        const char* standardError;
    };
    // Each standard output pattern goes through regex_match, so it must cover the whole output; in
    // the default ECMAScript grammar `[^]` matches any character, newlines included.
    const Case cases[] = {
        {{"--help"}, 0, "usage: qeli \\[GAME_DIR\\] \\[options\\]\n[^]*--fullscreen[^]*", ""},
        {{"-h"}, 0, "usage: qeli [^]*", ""},
        {{"--version"}, 0, "qeli [0-9]+\\.[0-9]+\\.[0-9]+\n", ""},
        {{"--frobnicate"}, 2, "", "qeli: unknown option --frobnicate (qeli --help lists the options)\n"},
        {{"--dump"}, 2, "", "qeli: option --dump needs a value (qeli --help lists the options)\n"},
    };
    // Each case is a separate process; option errors must exit with 2 and print exactly one line
    // on standard error.
    for (const Case& c : cases) {
        auto run = testing::runQeli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0];
        EXPECT_TRUE(std::regex_match(run.standardOutput, std::regex(c.standardOutput))) << run.standardOutput;
        EXPECT_EQ(run.output, c.standardError) << c.arguments[0];
    }
}

TEST(HonestRuns, WithoutADisplayAWindowedRunSaysHowToRunInstead) {
    testing::ScratchFolder scratch;
    testing::writeFile(scratch.file("game/start.qls"), "Flag[1] = 1\n");
    const std::string dump = scratch.file("dump.json");
    // The second argument unsets the display variables for the child, so a windowed run has no
    // display to open.
    auto run = testing::runQeli({scratch.file("game"), "--dump", dump},
                                "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 6);
    EXPECT_NE(run.output.find("qeli: no display: run with --headless, or set DISPLAY\n"), std::string::npos) << run.output;
    // The dump is still written to the path given with --dump, and the game folder must be left
    // with only start.qls.
    run.dump = testing::readFileText(dump);
    JsonValue json = dumpOf(run);
    EXPECT_EQ(json.members["ended"].text, "error");
    EXPECT_EQ(json.members["error"].text, "no display: run with --headless, or set DISPLAY");
    EXPECT_EQ(folderEntries(scratch.file("game")), std::vector<std::string>{"start.qls"});
}

TEST(HonestRuns, AGameWhoseStartScriptIsOnlyInAnArchiveIsAGame) {
    testing::ScratchFolder scratch;
    const std::string source = "Flag[1] = 4\n";
    fs::create_directories(scratch.file("game"));
    // The archive's only entry is START.QLS in upper case, and there is no loose start.qls; the
    // run must still find it and set Flag[1] to 4.
    testing::writeFile(scratch.file("game/data02.qlc"),
                       files::buildArchive({{"START.QLS", std::vector<uint8_t>(source.begin(), source.end())}}));
    auto run = testing::runQeliHeadless(scratch.file("game"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(dumpOf(run).members["flags"].dump(), R"({"1": 4})");
}

// Scripts that cannot be read get the file-access box naming them; Ignore runs on without them,
// Abort ends the game at once with its own code.
TEST(HonestRuns, ScriptsThatCannotBeReadAskThePlayer) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "ScriptCall(\"missing.txt\")\nFlag[1] = 1\nScriptJump(\"nothere.txt\")\nFlag[2] = 1\n");
    // With no --input, every File Access Error box is answered IGNORE, so both the call and the
    // jump are skipped and the run exits with 0.
    auto ignored = testing::runQeliHeadless(game);
    EXPECT_EQ(ignored.exitCode, 0) << ignored.output;
    JsonValue dump = dumpOf(ignored);
    // Flag[1] being set shows that the failed ScriptCall returned to the next line.
    EXPECT_EQ(dump.members["flags"].members["1"].number, 1) << "the call of nothing returns at once";
    const auto& boxes = dump.members["boxes"].items;
    ASSERT_EQ(boxes.size(), 2u) << ignored.dump;
    const char* names[] = {"missing.txt", "nothere.txt"};
    for (size_t i = 0; i < 2; ++i) {
        JsonValue box = boxes[i];
        EXPECT_EQ(box.members["caption"].text, "File Access Error");
        EXPECT_TRUE(box.members["text"].text.starts_with(std::string("filename:") + names[i] + "\nerrorcode:2\n"))
            << box.members["text"].text;
        EXPECT_EQ(box.members["buttons"].text, "ABORTRETRYIGNORE");
        EXPECT_EQ(box.members["answer"].text, "IGNORE");
    }
    EXPECT_NE(ignored.output.find("qeli: message box [File Access Error] filename:missing.txt"), std::string::npos);

    // The input script answers the first box ABORT; the run must exit with 3, name the script it
    // could not read, and leave no dump.
    testing::writeFile(scratch.file("abort.txt"), "answer ABORT\n");
    auto aborted = testing::runQeliHeadless(game, {"--input", scratch.file("abort.txt")});
    EXPECT_EQ(aborted.exitCode, 3);
    EXPECT_NE(aborted.output.find("qeli: missing.txt: the player chose Abort; the game ends\n"), std::string::npos)
        << aborted.output;
    EXPECT_TRUE(aborted.dump.empty()) << "Abort ends the process at once";
}

TEST(HonestRuns, AMissingPictureIsLoggedOnceAndShownInHeadlessRuns) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    // Loading a picture that does not exist writes one line to error.log in the game folder, and
    // the headless run echoes that line on standard error.
    testing::writeFile(game + "/start.qls", "GraphicLoad(3, \"nothere.bmp\")\nWait(100)\n");
    auto run = testing::runQeliHeadless(game);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(testing::readFileText(game + "/error.log"), "Graphic Access Error[nothere.bmp]\n");
    EXPECT_NE(run.output.find("qeli: error.log: Graphic Access Error[nothere.bmp]\n"), std::string::npos) << run.output;
}

// --fullscreen and --window choose the mode of one run; System.dat keeps the player's own.
TEST(HonestRuns, TheCommandLinesScreenModeIsForThisRunOnly) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "Wait(1000)\n");
    // Alt+Enter: the player's own switch to full screen, which System.dat keeps.
    testing::writeFile(scratch.file("alt-enter.txt"), "100 down 18\n110 key 13\n120 up 18\n");
    // Reads byte 40 of System.dat, the byte this test treats as the stored full-screen setting;
    // value() throws if the file is missing, and at() throws if the file is too short.
    auto systemDataFullScreen = [&] { return platform::readWholeFile(game + "/System.dat").value().at(40); };
    struct Case {
        std::vector<std::string> arguments;
        int fullScreen;
        int stored;
    };
    // The cases run in order on one folder, so System.dat carries over from case to case.
    // --fullscreen gives full screen but stores 0; Alt+Enter stores 1; --window is windowed while
    // 1 stays stored; with no option the stored 1 gives full screen; with both options the run is
    // windowed and the stored 1 is kept.
    const Case cases[] = {
        {{"--fullscreen"}, 1, 0},
        {{"--input", scratch.file("alt-enter.txt")}, 1, 1},
        {{"--window"}, 0, 1},
        {{}, 1, 1},
        {{"--fullscreen", "--window"}, 0, 1},
    };
    for (const Case& c : cases) {
        auto run = testing::runQeliHeadless(game, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(dumpOf(run).members["fullScreen"].number, c.fullScreen) << run.dump;
        EXPECT_EQ(systemDataFullScreen(), c.stored) << run.dump;
    }
}

TEST(HonestRuns, PlayerFilesGoToThePlayersFolderWhenTheGameFolderIsReadOnly) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "GlobalFlag[1] = 5\n");
    // Write permission is removed from the game folder so the player's files must go somewhere
    // else; XDG_DATA_HOME points that somewhere at `data`.
    fs::permissions(game, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string data = scratch.file("data");
    auto run = testing::runQeli({"--headless", game}, "XDG_DATA_HOME=" + data);
    // Owner write is restored right after the run, before any check.
    fs::permissions(game, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(folderEntries(game), std::vector<std::string>{"start.qls"});
    // The player folder is `<data>/qeli/game-…`, and it holds exactly Already.dat and System.dat.
    const fs::path players = perUserPlayerFolder(data, fs::canonical(game).string());
    EXPECT_EQ(players.parent_path(), fs::path(data) / "qeli");
    EXPECT_TRUE(players.filename().string().starts_with("game-")) << players;
    EXPECT_EQ(folderEntries(players), (std::vector<std::string>{"Already.dat", "System.dat"}));
}

TEST(HonestRuns, TheBundledDemoKeepsItsPlayerFilesInThePlayersFolder) {
    testing::ScratchFolder scratch;
    fs::create_directories(scratch.file("elsewhere"));
    const std::string data = scratch.file("data");
    // Run with no game folder from an empty directory, the binary plays the bundled demo; its
    // files must land in one `demo-game-…` folder, and the working directory must stay empty.
    const std::string command = "cd " + scratch.file("elsewhere") + " && XDG_DATA_HOME=" + data + " " +
                                QELI_BINARY + " --headless >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::exists(fs::path(data) / "qeli"));
    std::vector<std::string> folders = folderEntries(fs::path(data) / "qeli");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(folders[0].starts_with("demo-game-")) << folders[0];
    EXPECT_TRUE(fs::exists(fs::path(data) / "qeli" / folders[0] / "System.dat"));
    EXPECT_TRUE(folderEntries(scratch.file("elsewhere")).empty());
}

// The folder name is the last component of the game path, then "-" and 16 hex digits. The same
// path gives the same name, two folders called "story" on different paths get different names, and
// "/" has no last component, so "game" is used.
TEST(PlayerFolder, NamesTheGameAndKeepsGamesOfOneNameApart) {
    const std::string first = perUserPlayerFolder("/home/p/.local/share", "/games/a/story");
    EXPECT_TRUE(std::regex_match(first, std::regex("/home/p/.local/share/qeli/story-[0-9a-f]{16}"))) << first;
    EXPECT_EQ(first, perUserPlayerFolder("/home/p/.local/share", "/games/a/story"));
    EXPECT_NE(first, perUserPlayerFolder("/home/p/.local/share", "/games/b/story"));
    EXPECT_TRUE(perUserPlayerFolder("/d", "/").starts_with("/d/qeli/game-"));
}

}  // namespace
}  // namespace qeli::app
