// The headless window and presenter: the game window exists only as its sizes, so that the engine's
// window logic runs as with a real one; frames are kept (unscaled) for screenshots; scripted input
// becomes window messages delivered on the main thread before the injecting wait goes on.
//   [X] a fixed 1920x1080 desktop and its modes, window placement and full screen as sizes
//   [X] frames kept for read-back; window timers in virtual time
//   [X] scripted keys, clicks, moves, wheel and text; the popup menu (headless_menu.h)
//   [ ] cursors are accepted and never shown; no fonts are offered for the Font menu
#pragma once

#include <map>
#include <mutex>
#include <set>

#include "platform/backend.h"
#include "platform/headless/headless_menu.h"
#include "platform/window_messages.h"

namespace qeli::platform {

class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(Scheduler& scheduler) : m_scheduler(scheduler) {}

    std::vector<DisplayMode> displayModes() override;
    DisplayMode desktopMode() override { return {1920, 1080, 32}; }
    WindowMetrics windowMetrics() override { return {1920, 1040, 6, 6, 23}; }
    std::vector<std::string> fontFamilies() override { return {}; }

    std::shared_ptr<Cursor> createCursor(const CursorAnimation&) override { return std::make_shared<Cursor>(); }
    void setCursor(std::shared_ptr<Cursor>) override {}

    bool createGameWindow(const WindowPlacement& placement) override;
    void destroyGameWindow() override;
    bool hasGameWindow() override { return m_hasWindow; }
    void showGameWindow(bool) override {}
    void placeGameWindow(const WindowPlacement& placement) override;
    bool setGameWindowFullScreen(bool fullScreen) override;
    ClientSize gameWindowClientSize() override;
    void setGameWindowTitle(const std::string& title) override { m_window.title = title; }
    void openPopupMenu(Menu menu, int clientX, int clientY) override;
    void showSystemCursor(bool) override {}
    // The headless window always has the focus.
    void moveMouse(int clientX, int clientY) override;
    Picture readGameWindowPixels() override { return lastPresentedFrame(); }
    void setPictureRect(PictureRect where) override;
    void presentFrame(FrameView frame, PictureRect where) override;
    Picture lastPresentedFrame() override;
    void setWindowTimer(uint32_t id, uint32_t periodMs) override;
    void killWindowTimer(uint32_t id) override;
    void injectInput(const InputEvent& event) override;

private:
    // Main thread.
    void play(const InputEvent& event);
    void key(int virtualKey, bool down);
    void moveTo(int x, int y);
    void button(InputKind kind, bool down);
    void deliver(const WindowMessage& message);
    void deliverToMenu(const WindowMessage& message);
    uintptr_t mouseBits() const;
    // A game-screen point in client pixels, through the picture rectangle.
    std::pair<int, int> toClient(int x, int y);

    Scheduler& m_scheduler;
    WindowPlacement m_window;
    bool m_hasWindow = false;
    bool m_fullScreen = false;
    std::mutex m_frameMutex;
    Picture m_lastFrame;
    PictureRect m_where;
    std::mutex m_timerMutex;
    std::map<uint32_t, std::unique_ptr<TickerHandle>> m_timers;

    HeadlessMenu m_menu;
    std::set<int> m_heldKeys;
    bool m_buttons[3] = {};  // left, right, middle
    uint32_t m_swallowedUp = 0;  // the button release that the menu's closing click still owes
    int m_mouseX = -1;
    int m_mouseY = -1;
};

}  // namespace qeli::platform
