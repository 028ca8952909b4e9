/*
 * Relays cursor visibility to the main window as messages, and attaches or detaches the hook that
 * feeds window messages to the movie player.
 */
#include "app/movie_window.h"

#include "app/game_messages.h"

namespace qeli::app {

void GameMovieWindow::showCursor(bool show) { m_window.send(show ? MSG_CURSOR_SHOW : MSG_CURSOR_HIDE); }

bool GameMovieWindow::addHook(movie::MoviePlayer& player) {
    m_hook.player = &player;
    m_hook.busy = true;
    if (m_window.addHook(&m_hook)) return true;
    m_hook.busy = false;
    return false;
}

void GameMovieWindow::removeHook(movie::MoviePlayer&) {
    m_window.removeHook(&m_hook);
    m_hook.busy = false;
}

}  // namespace qeli::app
