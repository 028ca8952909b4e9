// The window and presenter of the SDL backend: the display's modes, the game window (sdl_window.h)
// with its overlay, colour cursors, window timers, and input: SDL events become window messages on
// the main thread, and scripted input enters as SDL events so that it takes the same path.
//   [X] display modes, desktop mode, usable area; the game window, full screen on the desktop mode
//   [X] frames presented scaled into the picture rectangle; the popup menu and boxes drawn over it
//   [X] animated colour cursors; window timers; scripted keys, clicks, moves, wheel and text
//   [ ] display-mode changes (full screen keeps the desktop's mode); window regions; the edit child
//   [ ] scripted keys that no key of the keyboard sends (mouse-button codes) are ignored
#pragma once

#include <SDL.h>

#include <map>
#include <mutex>
#include <set>

#include "platform/backend.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_window.h"

namespace qeli::platform {

class SdlPresenter final : public Presenter {
public:
    // `wakeEvent`: the SDL event type that wakes the main thread; two more follow it (timers, input).
    explicit SdlPresenter(uint32_t wakeEvent);
    ~SdlPresenter() override;

    std::vector<DisplayMode> displayModes() override;
    DisplayMode desktopMode() override;
    WindowMetrics windowMetrics() override;
    std::vector<std::string> fontFamilies() override;

    std::shared_ptr<Cursor> createCursor(const CursorAnimation& animation) override;
    void setCursor(std::shared_ptr<Cursor> cursor) override;

    bool createGameWindow(const WindowPlacement& placement) override;
    void destroyGameWindow() override;
    bool hasGameWindow() override { return m_window != nullptr; }
    void showGameWindow(bool show) override;
    void placeGameWindow(const WindowPlacement& placement) override;
    bool setGameWindowFullScreen(bool fullScreen) override;
    ClientSize gameWindowClientSize() override;
    void setGameWindowTitle(const std::string& title) override;
    void openPopupMenu(Menu menu, int clientX, int clientY) override;
    void showSystemCursor(bool show) override;
    void moveMouse(int clientX, int clientY) override;
    Picture readGameWindowPixels() override;
    void setPictureRect(PictureRect where) override;
    void presentFrame(FrameView frame, PictureRect where) override;
    Picture lastPresentedFrame() override;
    void setWindowTimer(uint32_t id, uint32_t periodMs) override;
    void killWindowTimer(uint32_t id) override;
    void injectInput(const InputEvent& event) override;

    // Main thread: how long the event wait may last before the cursor or the overlay needs drawing.
    std::optional<uint32_t> msUntilNextDraw(uint32_t nowMs) const;
    void handleEvent(const SDL_Event& event);
    // While a box is shown in `boxWindow`: only the box gets input, scripted input included.
    void handleModalEvent(const SDL_Event& event, SdlWindow& boxWindow);
    void drawIfNeeded(uint32_t nowMs);
    // The game window when it is on the screen, else null.
    SdlWindow* shownGameWindow() { return m_window && m_window->shown() ? m_window.get() : nullptr; }

private:
    // The SDL events a scripted event stands for; a pointer moves there first (warped, so that the
    // overlay, which asks SDL where the pointer is, sees it there too).
    std::vector<SDL_Event> scriptedEvents(const InputEvent& event, SdlWindow& window);
    SDL_Event keyEvent(int virtualKey, bool down, uint32_t windowId);
    SDL_Event buttonEvent(InputKind kind, bool down, int x, int y, uint32_t windowId);
    // The scripted event carried by an input event (taken over), or null for any other event.
    std::unique_ptr<InputEvent> takeScripted(const SDL_Event& event) const;
    void dispatch(const SDL_Event& event);

    uint32_t m_wakeEvent;
    uint32_t m_timerEvent;
    uint32_t m_inputEvent;
    std::mutex m_windowMutex;
    std::unique_ptr<SdlWindow> m_window;
    std::mutex m_timerMutex;
    std::map<uint32_t, SDL_TimerID> m_timers;
    CursorAnimator m_cursorAnimator;
    std::set<int> m_heldKeys;  // main thread: keys held by scripted input
};

}  // namespace qeli::platform
