// The game window as the movie player sees it: its full-screen state, the cursor messages, and a
// hook that hands the window's messages to the player, busy while a movie plays.
#pragma once

#include "app/main_window.h"
#include "movie/movie_player.h"
#include "movie/movie_window.h"

namespace qeli::app {

class GameMovieWindow final : public movie::MovieWindow {
public:
    explicit GameMovieWindow(classMainWindow& window) : m_window(window) {}

    bool fullScreen() const override { return m_window.fullScreen(); }
    void showCursor(bool show) override;
    bool addHook(movie::MoviePlayer& player) override;
    void removeHook(movie::MoviePlayer& player) override;

private:
    class Hook final : public classWindowMessageHook {
    public:
        intptr_t messageHandler(uint32_t message, uintptr_t, intptr_t) override {
            if (player) player->onMessage(message);
            return 0;
        }
        movie::MoviePlayer* player = nullptr;
    };

    classMainWindow& m_window;
    Hook m_hook;
};

}  // namespace qeli::app
