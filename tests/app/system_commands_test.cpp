// The system commands as scripts run them against a headless game window and its host: full screen,
// the cursor's auto-hide and the cursors CursorLoad loads, Execute, and the play time.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_host.h"
#include "app/main_window.h"
#include "app/system_commands.h"
#include "files/archive_writer.h"
#include "files/engine_settings.h"
#include "platform/clock.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "support/cursor_writer.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/script_runner.h"

namespace qeli::app {
namespace {

// Builds a headless main window placed for a 1920 x 1080 game, attaches a GameHost as the
// context's window service, and binds the command rows the scripts call.
class SystemCommandsTest : public testing::EngineTest {
protected:
    SystemCommandsTest() {
        testing::installHeadlessBackend();
        window = std::make_unique<classMainWindow>(*context, interaction, display);
        window->placeForGame(1920, 1080);
        window->createWindow();
        host = std::make_unique<GameHost>(*window, *context);
        // Commands reach the window through this service, so it is set before any script runs.
        context->services.window = host.get();
        testing::bindScriptCommands(table);
        // Any entry in bind's result fails the test.
        for (auto rows : {systemCommandRows(), clockCommandRows(), cursorCommandRows(), shellCommandRows(), fileCommandRows()})
            EXPECT_TRUE(table.bind(rows).empty());
    }
    ~SystemCommandsTest() override {
        // The calls still queued are run here so none is left over after the window is gone.
        window->destroyWindow();
        platform::runQueuedMainThreadCalls();
    }

    void run(const std::string& text) {
        testing::runScriptText(*context, text);
        // Commands may post work to the main thread; draining it makes their effects visible to
        // the checks that follow.
        platform::runQueuedMainThreadCalls();
    }
    int32_t flag(int index) const { return context->flags[index]; }

    std::unique_ptr<classMainWindow> window;
    std::unique_ptr<GameHost> host;
};

TEST_F(SystemCommandsTest, FullScreenFollowsTheRequestedState) {
    // Flag[1] reads the state after FullScreenMode(1), Flag[2] after FullScreenModeSet(1) and
    // Flag[3] after FullScreenModeSet(0), so each setter is checked on its own.
    run("FullScreenMode(1)\nFlag[1] = FullScreenModeGet()\nFullScreenModeSet(1)\nFlag[2] = FullScreenModeGet()\n"
        "FullScreenModeSet(0)\nFlag[3] = FullScreenModeGet()\n");
    EXPECT_EQ(flag(1), 1);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 0);
    EXPECT_EQ(window->xOffset(), 0);
}

TEST_F(SystemCommandsTest, CursorAutoHideReportsItsTimeAndZeroStopsAPendingHide) {
    // With an argument the call sets the delay and returns it; without one it returns the delay in
    // force.
    run("Flag[1] = CursorAutoHide(2000)\nFlag[2] = CursorAutoHide()\n");
    EXPECT_EQ(flag(1), 2000);
    EXPECT_EQ(flag(2), 2000);
    // A mouse move starts the wait; 2100 ms is just past the 2000 ms delay, and the queued calls
    // carry out the hide.
    window->windowProcedure(platform::wm::MouseMove, 0, platform::makePointParam(5, 5));
    platform::sleepMs(2100);
    platform::runQueuedMainThreadCalls();
    EXPECT_TRUE(window->cursorHidden());

    // Any further move shows the cursor again.
    window->windowProcedure(platform::wm::MouseMove, 0, platform::makePointParam(6, 5));
    platform::runQueuedMainThreadCalls();
    EXPECT_FALSE(window->cursorHidden());
    // 0 cancels the hide the last move started, so even 5 s later the cursor stays shown.
    run("Flag[3] = CursorAutoHide(0)\n");
    EXPECT_EQ(flag(3), 0);
    platform::sleepMs(5000);
    platform::runQueuedMainThreadCalls();
    EXPECT_FALSE(window->cursorHidden());
}

TEST_F(SystemCommandsTest, CursorLoadReplacesTheCursorAndFallsBackToTheDefaultName) {
    // A 2 x 2 cursor at 32 bits per pixel needs 16 bytes, here all 0xFF.
    const auto still = testing::buildCursorFile({{2, 2, 0, 0, 32, std::vector<uint8_t>(16, 0xFF)}});
    testing::writeFile("arrow.cur", still);
    testing::writeFile("hand.cur", still);
    testing::writeFile("broken.cur", std::string_view("not a cursor"));
    // The name CursorLoad falls back to when no file name is given.
    settings.normalCursorDefaultName = "arrow.cur";

    run("CursorLoad(0, \"hand.cur\")\n");
    EXPECT_EQ(settings.normalCursorName, "hand.cur");
    auto hand = settings.normalCursor;
    ASSERT_TRUE(hand);

    // A file that is no cursor keeps the one in use.
    run("CursorLoad(0, \"broken.cur\")\n");
    EXPECT_EQ(settings.normalCursor, hand);

    // Without a name the default arrow.cur is loaded as a new cursor while the stored name is
    // cleared.
    run("CursorLoad(0)\n");
    EXPECT_EQ(settings.normalCursorName, "");
    EXPECT_TRUE(settings.normalCursor);
    EXPECT_NE(settings.normalCursor, hand);

    // Slot 1 is the select cursor, kept apart from the normal one.
    run("CursorLoad(1, \"hand.cur\")\n");
    EXPECT_EQ(settings.selectCursorName, "hand.cur");
    EXPECT_TRUE(settings.selectCursor);
}

TEST_F(SystemCommandsTest, ExecuteStartsTheOpenerOnlyForWhatExists) {
    testing::writeFile("manual.html", std::string_view("<p>"));
    std::filesystem::create_directory("extra");
    testing::writeFile("extra/readme.txt", std::string_view("text"));
    const struct {
        const char* call;
        int32_t result;
    } cases[] = {
        {"Execute(\"manual.html\")", 1},
        {"Execute(\"MANUAL.HTML\")", 1},
        {"Execute(\"readme.txt\", \"extra\")", 1},
        {"Execute(\"https://example.com/\")", 1},
        {"Execute(\"missing.html\")", 0},
        {"Execute(\"readme.txt\", \"missing\")", 0},
        {"Execute(\"readme.txt\")", 0},
    };
    // Names match without regard to case, a second argument names the folder, the URL is accepted
    // without any file, and a file that exists only in a sub-folder is not found unless that
    // folder is given.
    for (const auto& c : cases) {
        // Flag[1] is set to 7 first so that a call which leaves it untouched cannot pass as 0.
        run(std::string("Flag[1] = 7\nFlag[1] = ") + c.call + "\n");
        EXPECT_EQ(flag(1), c.result) << c.call;
    }
}

TEST_F(SystemCommandsTest, PlayTimeRestartsAtZero) {
    // Play time is the stored seconds plus the whole seconds since the reference: 500 + 3 = 503
    // after the 3 s sleep.
    preferences.playTimeSeconds = 500;
    preferences.playTimeReferenceMs = platform::nowMs();
    platform::sleepMs(3000);
    run("Flag[1] = PlayTime()\nPlayTimeReset()\nFlag[2] = PlayTime()\n");
    EXPECT_EQ(flag(1), 503);
    // PlayTimeReset brings it to 0 at once.
    EXPECT_EQ(flag(2), 0);
}

// A folder with an archive holding wall.bmp, a loose note.txt and a sub-folder.
class FileCommandsTest : public SystemCommandsTest {
protected:
    // wall.bmp lives only in the archive and note.txt only on disk; the record of shown message
    // boxes is cleared so each test sees only its own boxes.
    FileCommandsTest() {
        testing::writeFile("data01.qlc", files::buildArchive({{"wall.bmp", {'B', 'M', 1, 2}}}));
        testing::writeFile("note.txt", std::string_view("loose"));
        std::filesystem::create_directory("extra");
        platform::clearShownMessageBoxes();
    }
    int32_t result(const std::string& call) {
        // 7 first, as in the Execute cases, so an untouched flag is told apart from 0.
        run("Flag[1] = 7\nFlag[1] = " + call + "\n");
        return flag(1);
    }
};

TEST_F(FileCommandsTest, ExtractWritesArchiveFilesInsideTheGameFolderOnly) {
    EXPECT_EQ(result("FileExtract(\"wall.bmp\")"), 1);
    EXPECT_EQ(testing::readFileText("wall.bmp"), std::string("BM\x01\x02", 4));
    // The archive name matches without regard to case, and the backslash path lands in extra/.
    EXPECT_EQ(result("FileExtract(\"WALL.BMP\", \"extra\\copy.bmp\")"), 1);
    EXPECT_EQ(testing::readFileText("extra/copy.bmp"), std::string("BM\x01\x02", 4));
    EXPECT_TRUE(platform::shownMessageBoxes().empty());

    // Names that leave the folder, and a folder that does not exist, write nothing.
    for (const char* output : {"..\\escape.bmp", "extra\\..\\..\\escape.bmp", "/tmp/escape.bmp", "C:\\escape.bmp",
                               "missing\\copy.bmp", "extra"}) {
        // Parent steps, an absolute path, a drive, a missing folder and an existing folder as the
        // output all return 0 with no message box.
        EXPECT_EQ(result(std::string("FileExtract(\"wall.bmp\", \"") + output + "\")"), 0) << output;
    }
    // The escaping names point one level above the game folder, so that is where a stray file
    // would appear.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escape.bmp"));
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(FileCommandsTest, ExtractOfAFileNoArchiveHoldsShowsTheAccessError) {
    // note.txt is on disk but in no archive, so extraction fails and a single error box names it.
    EXPECT_EQ(result("FileExtract(\"note.txt\", \"copy.txt\")"), 0);
    EXPECT_FALSE(std::filesystem::exists("copy.txt"));
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, "ComponentFile Access Error");
    EXPECT_EQ(boxes[0].request.text, "filename:note.txt\n");
    // With no arguments the call returns 0.
    EXPECT_EQ(result("FileExtract()"), 0);
}

// A headless run's save dialog is cancelled: nothing is written.
TEST_F(FileCommandsTest, ExtractDialogCancelledWritesNothing) {
    // The headless save dialog is cancelled, so neither the chosen name nor the archive name
    // appears on disk.
    EXPECT_EQ(result("FileExtractDialog(\"wall.bmp\", \"bonus.bmp\")"), 0);
    EXPECT_FALSE(std::filesystem::exists("bonus.bmp"));
    EXPECT_FALSE(std::filesystem::exists("wall.bmp"));
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(FileCommandsTest, ExistenceChecksLookOnDiskOrInTheArchives) {
    const struct {
        const char* call;
        int32_t result;
    } cases[] = {
        {"FileExistCheck(\"NOTE.TXT\")", 1},   {"FileExistCheck(\"*.txt\")", 1},
        {"FileExistCheck(\"extra\")", 0},      {"FileExistCheck(\"wall.bmp\")", 0},
        {"FileExistCheckFromQLC(\"wall.bmp\")", 1}, {"FileExistCheckFromQLC(\"note.txt\")", 0},
        {"FileExistCheck()", 0},
    };
    // FileExistCheck looks on disk, matching without regard to case and with wildcards, and counts
    // neither a folder nor an archive-only file; FileExistCheckFromQLC looks in the archives only.
    for (const auto& c : cases) EXPECT_EQ(result(c.call), c.result) << c.call;
}

}  // namespace
}  // namespace qeli::app
