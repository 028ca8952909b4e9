// The window-size dialog on a real X display (run under xvfb-run with the other window tests): it is
// drawn in its window, a click on a radio button and Enter give that mode with the opening
// selection, and Escape or the close button cancel. The path prompt takes only a path in a folder
// that exists, and a second OK before it replaces a file. The volume dialog's keys move its sliders
// as a trackbar's do, each change reported. Skipped without a display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/sdl/sdl_dialog_view.h"
#include "platform/sdl/sdl_volume_view.h"
#include "platform/sdl/sdl_window.h"

namespace qeli::platform {
namespace {

class SdlDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_video = std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void SetUp() override {
        if (!s_video) GTEST_SKIP() << "no display";
        WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 300, 190, false, "動作画面サイズの設定"};
        window = SdlWindow::create(placement, SDL_USEREVENT);
        ASSERT_TRUE(window);
        window->show(true);
        window->showDialog(&view);
        frames(5);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            SDL_PumpEvents();
            window->renderNow();
            SDL_Delay(16);
        }
    }
    void send(SDL_Event event) {
        window->handleEvent(event);
        frames(2);
    }
    // The pointer is warped there too: Dear ImGui asks SDL where it is.
    void click(int x, int y) {
        window->warpPointer(x, y);
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->id();
        event.motion.x = x;
        event.motion.y = y;
        send(event);
        for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event button{};
            button.button.type = type;
            button.button.windowID = window->id();
            button.button.button = SDL_BUTTON_LEFT;
            button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            button.button.clicks = 1;
            button.button.x = x;
            button.button.y = y;
            send(button);
        }
    }
    void key(SDL_Scancode scancode) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = window->id();
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        send(event);
    }

    static inline bool s_video = false;
    SdlDisplaySizeView view{{0, {"640×480", "1024×768"}, 1}};
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlDialogTest, IsDrawnAndAClickedModeIsTakenAtEnter) {
    Picture shown = window->readPixels();
    std::set<uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
    EXPECT_GT(colours.size(), 4u) << "the dialog's controls are drawn";

    // The third radio button, 選択: below the group's caption, its separator and two rows of 22 pixels
    // (a 16-pixel face with Dear ImGui's default padding and spacing).
    click(19, 96);
    EXPECT_FALSE(view.finished());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(view.finished());
    auto chosen = view.result();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->checkedMode, 2);
    EXPECT_EQ(chosen->selected, 1);
}

TEST_F(SdlDialogTest, EscapeAndTheCloseButtonCancel) {
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(view.finished());
    EXPECT_FALSE(view.result());

    SdlDisplaySizeView other{{1, {"640×480"}, 0}};
    window->showDialog(&other);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window->id();
    send(close);
    EXPECT_TRUE(other.finished());
    EXPECT_FALSE(other.result());
}

TEST_F(SdlDialogTest, ThePathPromptTakesAWritablePathAndAsksBeforeReplacing) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qeli-prompt-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "taken.bmp") << "old";
    const struct {
        fs::path path;
        int enters;
        bool accepted;
    } cases[] = {
        {folder / "new.bmp", 1, true},
        {folder / "missing" / "new.bmp", 2, false},
        {folder, 2, false},
        {folder / "taken.bmp", 1, false},
        {folder / "taken.bmp", 2, true},
    };
    for (const auto& c : cases) {
        SdlPathPromptView prompt(c.path.string());
        window->showDialog(&prompt);
        frames(2);
        for (int i = 0; i < c.enters; ++i) prompt.handleKey(SDL_SCANCODE_RETURN);
        EXPECT_EQ(prompt.finished(), c.accepted) << c.path << " " << c.enters;
        EXPECT_EQ(prompt.result(), c.accepted ? std::optional(c.path.string()) : std::nullopt) << c.path;
        prompt.close();
        frames(1);
    }
    fs::remove_all(folder);
}

// Over the picture; a key that would pass an end changes and reports nothing.
TEST_F(SdlDialogTest, TheVolumeDialogsKeysMoveTheFocusedSliderAndEachMoveIsReported) {
    std::vector<VolumeDialogState> reported;
    SdlVolumeView volume({{500, 1000, 0}}, [&](const VolumeDialogState& state) { reported.push_back(state); }, false);
    window->showDialog(&volume);
    frames(2);
    Picture shown = window->readPixels();
    EXPECT_GT(std::set<uint32_t>(shown.pixels.begin(), shown.pixels.end()).size(), 4u) << "the sliders are drawn";

    const struct {
        SDL_Scancode key;
        std::array<int32_t, 3> positions;
    } steps[] = {
        {SDL_SCANCODE_RIGHT, {501, 1000, 0}}, {SDL_SCANCODE_PAGEUP, {401, 1000, 0}}, {SDL_SCANCODE_HOME, {0, 1000, 0}},
        {SDL_SCANCODE_UP, {0, 1000, 0}},      {SDL_SCANCODE_TAB, {0, 1000, 0}},      {SDL_SCANCODE_DOWN, {0, 1000, 0}},
        {SDL_SCANCODE_LEFT, {0, 999, 0}},     {SDL_SCANCODE_TAB, {0, 999, 0}},       {SDL_SCANCODE_PAGEDOWN, {0, 999, 100}},
        {SDL_SCANCODE_END, {0, 999, 1000}},   {SDL_SCANCODE_TAB, {0, 999, 1000}},    {SDL_SCANCODE_RIGHT, {1, 999, 1000}},
    };
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(volume.state().positions, step.positions) << SDL_GetScancodeName(step.key);
    }
    EXPECT_EQ(reported.size(), 7u);
    EXPECT_EQ(reported.back(), volume.state());
    EXPECT_FALSE(volume.finished());
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(volume.finished());
}

}  // namespace
}  // namespace qeli::platform
