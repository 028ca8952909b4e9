// The window-and-presenter part of a backend: the screen's modes, the game window and the frames
// shown in it, its popup menu, the mouse cursor, window timers, and scripted input, which it turns
// into the same input its real devices give. Wrappers: game_window.h, display.h, cursor.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/game_window.h"
#include "platform/scripted_input.h"

namespace qeli::platform {

class Presenter {
public:
    virtual ~Presenter() = default;

    virtual std::vector<DisplayMode> displayModes() = 0;
    virtual DisplayMode desktopMode() = 0;
    virtual WindowMetrics windowMetrics() = 0;
    // The families offered in the Font menu.
    virtual std::vector<std::string> fontFamilies() = 0;

    // Null when no cursor can be made. setCursor runs on the main thread.
    virtual std::shared_ptr<Cursor> createCursor(const CursorAnimation& animation) = 0;
    virtual void setCursor(std::shared_ptr<Cursor> cursor) = 0;

    // The game window (game_window.h); all but presentFrame, lastPresentedFrame and the timers run
    // on the main thread.
    virtual bool createGameWindow(const WindowPlacement& placement) = 0;
    virtual void destroyGameWindow() = 0;
    virtual bool hasGameWindow() = 0;
    virtual void showGameWindow(bool show) = 0;
    virtual void placeGameWindow(const WindowPlacement& placement) = 0;
    virtual bool setGameWindowFullScreen(bool fullScreen) = 0;
    virtual ClientSize gameWindowClientSize() = 0;
    virtual void setGameWindowTitle(const std::string& title) = 0;
    virtual void openPopupMenu(Menu menu, int clientX, int clientY) = 0;
    virtual void showSystemCursor(bool show) = 0;
    virtual void moveMouse(int clientX, int clientY) = 0;
    virtual Picture readGameWindowPixels() = 0;
    virtual void setPictureRect(PictureRect where) = 0;
    virtual void presentFrame(FrameView frame, PictureRect where) = 0;
    virtual Picture lastPresentedFrame() = 0;
    virtual void setWindowTimer(uint32_t id, uint32_t periodMs) = 0;
    virtual void killWindowTimer(uint32_t id) = 0;

    // Any thread: a scripted event (never a shot) as if the player did it now; returns once the
    // event is on its way, or (headless) handled.
    virtual void injectInput(const InputEvent& event) = 0;
};

}  // namespace qeli::platform
