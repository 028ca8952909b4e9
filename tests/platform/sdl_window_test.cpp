// The game window on a real display (CTest runs these under xvfb-run): the window shows the frame,
// full screen letterboxes it on the desktop and switching back restores the window, the popup menu
// and the message boxes are drawn over the picture, and scripted input reaches them as the devices'
// own does. Skipped without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <span>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/message_box.h"

#include "app/main_window.h"
#include "app/popup_menu.h"
#include "graphics/renderer.h"
#include "platform/backend.h"
#include "platform/game_window.h"
#include "platform/main_thread.h"
#include "platform/scripted_input.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/window_events.h"
#include "platform/window_messages.h"
#include "support/engine_fixture.h"

namespace qeli::app {
namespace {

namespace wm = platform::wm;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// One SDL session serves every test, as one serves a game.
class SdlWindowTest : public testing::EngineTest {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY")) s_sdl = platform::makeSdlBackend();
    }
    // SDL runs until the process ends, as in a game: quitting it unloads drivers whose lasting
    // allocations LeakSanitizer then reports without names, so that no suppression can match them.
    static void TearDownTestSuite() { s_keptUntilExit = s_sdl.release(); }

    void SetUp() override {
        if (!s_sdl) GTEST_SKIP() << "no display";
        platform::installBackend(std::move(s_sdl));
        platform::setMainThread();
        // The display's backend serves every test: each starts with no box recorded.
        platform::clearShownMessageBoxes();
        window = std::make_unique<classMainWindow>(*context, interaction, display);
        window->placeForGame(640, 480);
        window->createWindow();
        ASSERT_TRUE(window->hasSystemWindow());
        // Left half red, right half blue (colours given as 0x00BBGGRR).
        frame.create(640, 480);
        frame.fillRect(0, 0, 320, 480, 0x0000FF);
        frame.fillRect(320, 0, 320, 480, 0xFF0000);
        window->show(true);
        window->present(frame);
        pump(300);
    }
    void TearDown() override {
        if (!window) return;
        window->destroyWindow();
        platform::runQueuedMainThreadCalls();
        window.reset();
        s_sdl = platform::uninstallBackend();
        testing::installHeadlessBackend();
    }

    // Runs the main thread's loop for a while: events, queued calls and drawing.
    void pump(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            platform::runQueuedMainThreadCalls();
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
            platform::backend().waitForMainThreadEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Pumps until `done` holds, for a busy machine's sake, at most `ms`.
    bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
        for (int waited = 0; waited < ms && !done(); waited += 50) pump(50);
        return done();
    }
    static uint32_t at(const platform::Picture& p, int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; }

    std::unique_ptr<classMainWindow> window;
    graphics::Surface frame;
    static inline std::unique_ptr<platform::Backend> s_sdl;
    static inline platform::Backend* s_keptUntilExit = nullptr;
};

TEST_F(SdlWindowTest, WindowShowsTheFrame) {
    platform::Picture shown = platform::readGameWindowPixels();
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    EXPECT_EQ(at(shown, 10, 10), kRed);
    EXPECT_EQ(at(shown, 300, 470), kRed);
    EXPECT_EQ(at(shown, 340, 10), kBlue);
    EXPECT_EQ(at(shown, 630, 470), kBlue);
}

// The whole chain: a layer composed by the renderer, copied into the frame, presented in the window.
TEST_F(SdlWindowTest, LayersReachTheWindow) {
    graphics::Renderer renderer(preferences.effectLevel, files);
    renderer.setFrameSize(640, 480);
    renderer.attach({[this](const graphics::Surface& shown, const graphics::Rect&) { window->present(shown); }});
    {
        graphics::LayerLock lock(renderer.lock());
        graphics::LayerSet& set = renderer.newLayerSet();
        graphics::Layer& layer = set.create(1);
        layer.graphic.create(100, 100);
        layer.graphic.fill(0x00FF00);
        layer.x = layer.y = 50;
        layer.visible = true;
        set.invalidateAll();
        renderer.drawNow();
    }
    pump(200);
    platform::Picture shown = platform::readGameWindowPixels();
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(at(shown, 60, 60), 0x00FF00u);
    EXPECT_EQ(at(shown, 149, 149), 0x00FF00u);
    EXPECT_EQ(at(shown, 10, 10), 0xFFFFFFu) << "no layer there";
    EXPECT_EQ(at(shown, 151, 60), 0xFFFFFFu);
}

TEST_F(SdlWindowTest, FullScreenLetterboxesAndSwitchingBackRestoresTheWindow) {
    window->windowProcedure(wm::SysKeyUp, platform::vk::Return, 0);
    pump(500);
    ASSERT_TRUE(window->fullScreen());
    platform::DisplayMode desktop = platform::desktopMode();
    platform::ClientSize size = platform::gameWindowClientSize();
    EXPECT_EQ(size.width, desktop.width);
    EXPECT_EQ(size.height, desktop.height);
    window->present(frame);
    pump(200);
    platform::Picture shown = platform::readGameWindowPixels();
    ASSERT_EQ(shown.width, desktop.width);
    int32_t left = window->xOffset(), top = window->yOffset();
    EXPECT_TRUE(left > 0 || top > 0) << "the test display is not 4:3";
    if (top > 0) {
        EXPECT_EQ(at(shown, 5, top / 2), 0u) << "black bar above the picture";
    }
    if (left > 0) {
        EXPECT_EQ(at(shown, left / 2, 5), 0u) << "black bar left of the picture";
    }
    EXPECT_EQ(at(shown, left + 10, top + 10), kRed);
    EXPECT_EQ(at(shown, left + window->clientWidth() - 10, top + window->clientHeight() - 10), kBlue);
    GamePoint p = window->mapMousePoint(left + window->clientWidth() / 2, top + window->clientHeight() / 2);
    EXPECT_NEAR(p.x, 320, 1);
    EXPECT_NEAR(p.y, 240, 1);

    window->windowProcedure(wm::SysKeyUp, platform::vk::Return, 0);
    pump(500);
    EXPECT_FALSE(window->fullScreen());
    size = platform::gameWindowClientSize();
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 480);
    shown = platform::readGameWindowPixels();
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(at(shown, 10, 10), kRed);
}

TEST_F(SdlWindowTest, RightClickShowsTheMenuOverThePicture) {
    window->windowProcedure(wm::RButtonDown, platform::MK_RBUTTON, platform::makePointParam(40, 40));
    pump(300);
    EXPECT_TRUE(window->menuOpen());
    platform::Picture shown = platform::readGameWindowPixels();
    ASSERT_EQ(shown.width, 640);
    EXPECT_NE(at(shown, 60, 50), kRed) << "the menu covers the picture there";
    EXPECT_EQ(at(shown, 10, 10), kRed) << "the picture is left alone outside the menu";
}

// Until the game sets its caption the title names the game folder; the game's caption replaces it.
TEST_F(SdlWindowTest, TheTitleNamesTheGameUntilTheGameSetsItsCaption) {
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 16 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_TRUE(shown);
    std::string folder = std::filesystem::current_path().filename().string();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(shown)), "qeli — " + folder);
    window->setTitle(platform::utf8ToCp932("星の降る町").value());
    EXPECT_EQ(std::string(SDL_GetWindowTitle(shown)), "星の降る町");
}

// The player points at the first item (フルスクリーンモード) and clicks it.
TEST_F(SdlWindowTest, ChoosingAMenuItemRunsItsCommand) {
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 16 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_TRUE(shown);
    window->windowProcedure(wm::RButtonDown, platform::MK_RBUTTON, platform::makePointParam(40, 40));
    pump(200);
    SDL_WarpMouseInWindow(shown, 90, 54);
    pump(200);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 90;
    click.button.y = 54;
    SDL_PushEvent(&click);
    pump(100);
    click.type = SDL_MOUSEBUTTONUP;
    click.button.state = SDL_RELEASED;
    SDL_PushEvent(&click);
    pump(500);
    EXPECT_FALSE(window->menuOpen());
    EXPECT_TRUE(window->fullScreen());
    window->windowProcedure(wm::Command, menu_id::Windowed, 0);
    pump(300);
}

// Keys for a box are queued before it is shown, so nothing has to reach it from another thread; if
// they were lost, the player closing the game after a few seconds would end the box with its giving-up
// answer (failing the test) instead of leaving it waiting for ever.
class BoxKeys {
public:
    explicit BoxKeys(std::initializer_list<SDL_Scancode> keys = {SDL_SCANCODE_RETURN}) {
        for (SDL_Scancode key : keys) {
            pushKey(SDL_KEYDOWN, key);
            pushKey(SDL_KEYUP, key);
        }
        m_closer = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_answered; })) return;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
    }
    ~BoxKeys() {
        {
            std::lock_guard lock(m_mutex);
            m_answered = true;
        }
        m_done.notify_all();
        m_closer.join();
        SDL_FlushEvent(SDL_QUIT);
    }

private:
    static void pushKey(Uint32 type, SDL_Scancode scancode) {
        SDL_Event key{};
        key.type = type;
        key.key.keysym.scancode = scancode;
        SDL_PushEvent(&key);
    }
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_answered = false;
    std::thread m_closer;
};

platform::BoxAnswer askToQuit() {
    return platform::showMessageBox("確認", "終了します。よろしいですか？", platform::BoxButtons::OkCancel,
                                    platform::BoxIcon::Warning);
}

// Boxes are drawn by the engine in the game window, where Enter takes the default button.
TEST_F(SdlWindowTest, BoxesAreDrawnInTheGameWindow) {
    BoxKeys keys;
    EXPECT_EQ(askToQuit(), platform::BoxAnswer::Ok) << "without the box the answer would have been Cancel";
}

// Before the game window is on the screen, a box gets a small window of its own.
TEST_F(SdlWindowTest, BoxesWithoutTheGameWindowHaveAWindowOfTheirOwn) {
    window->show(false);
    pump(100);
    BoxKeys keys;
    EXPECT_EQ(askToQuit(), platform::BoxAnswer::Ok);
}

// The system box's keys: the arrow keys move the focus, Enter presses the focused button; Escape
// does nothing in a Yes/No box, whose letters answer it.
TEST_F(SdlWindowTest, BoxKeysMoveTheFocusAndPressButtons) {
    {
        BoxKeys keys({SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN});
        EXPECT_EQ(askToQuit(), platform::BoxAnswer::Cancel);
    }
    {
        BoxKeys keys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Y});
        EXPECT_EQ(platform::showMessageBox("確認", "よろしいですか？", platform::BoxButtons::YesNo, platform::BoxIcon::Warning),
                  platform::BoxAnswer::Yes);
    }
}

// Scripted input takes the path of the devices' own input: its key answers the box.
TEST_F(SdlWindowTest, ScriptedKeysReachTheBox) {
    platform::InputEvent enter;
    enter.kind = platform::InputKind::Key;
    enter.virtualKey = platform::vk::Return;
    platform::backend().presenter().injectInput(enter);
    BoxKeys closer({});
    EXPECT_EQ(askToQuit(), platform::BoxAnswer::Ok);
    EXPECT_EQ(platform::shownMessageBoxes().size(), 1u);
}

// A scripted right click reaches the window as the mouse's own does, and a scripted click picks the
// first item of the drawn menu it opened.
TEST_F(SdlWindowTest, ScriptedClicksPickFromTheDrawnMenu) {
    std::vector<platform::WindowMessage> seen;
    platform::setWindowMessageHandler([&](const platform::WindowMessage& m) {
        if (m.message == wm::RButtonDown)
            platform::openPopupMenu({platform::MenuItem{7, "最初", false, false, false, {}},
                                     platform::MenuItem{8, "次", false, false, false, {}}},
                                    platform::pointParamX(m.lParam), platform::pointParamY(m.lParam));
        if (m.message == wm::RButtonDown || m.message == wm::Command) seen.push_back(m);
    });
    platform::InputEvent rclick;
    rclick.kind = platform::InputKind::RightClick;
    rclick.x = rclick.y = 40;
    platform::backend().presenter().injectInput(rclick);
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].lParam, platform::makePointParam(40, 40));
    // Dear ImGui lays a popup out in its first frames: the click waits until the menu is on the screen.
    ASSERT_TRUE(pumpUntil([&] { return at(platform::readGameWindowPixels(), 60, 50) != kRed; }));
    platform::InputEvent click;
    click.kind = platform::InputKind::Click;
    click.x = 90;
    click.y = 54;
    platform::backend().presenter().injectInput(click);
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[1].message, wm::Command);
    EXPECT_EQ(seen[1].wParam, 7u);
    platform::setWindowMessageHandler({});
}

// SDL's dummy driver stands for a sound card: the sink pulls the mixer's samples from its own thread.
TEST_F(SdlWindowTest, TheAudioSinkPullsFromTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<size_t> samples{0};
    ASSERT_TRUE(platform::backend().audioSink().start({44'100, 2}, [&](std::span<int16_t> buffer) {
        std::fill(buffer.begin(), buffer.end(), int16_t{0});
        samples += buffer.size();
    }));
    for (int i = 0; i < 200 && samples == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::backend().audioSink().stop();
    size_t pulled = samples;
    EXPECT_GT(pulled, 0u);
    EXPECT_EQ(pulled % 2, 0u) << "whole frames of two channels";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(samples, pulled) << "nothing after stop";
}

}  // namespace
}  // namespace qeli::app
