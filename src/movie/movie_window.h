// What the movie player needs of the game window, which lives on the floor above: its full-screen
// state, the cursor messages, and a place in its hook list (busy while there, so that the window is
// not switched to or from full screen while a movie plays).
#pragma once

namespace qeli::movie {

class MoviePlayer;

class MovieWindow {
public:
    virtual ~MovieWindow() = default;
    virtual bool fullScreen() const = 0;
    // MSG_CURSOR_SHOW or MSG_CURSOR_HIDE to the game window.
    virtual void showCursor(bool show) = 0;
    // The player receives the window's messages (its `onMessage`) while hooked; false when the hook
    // list is full.
    virtual bool addHook(MoviePlayer& player) = 0;
    virtual void removeHook(MoviePlayer& player) = 0;
};

}  // namespace qeli::movie
