// The movie player (one per engine): the movie volume, and `MoviePlay`'s whole course: the file
// opened and decoded on its own thread, its pictures shown over the game picture and its sound
// mixed at the movie volume, until it ends, the player skips it (when the script allows) or the run
// is interrupted; then the sound fades out in ten steps and the game picture comes back.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "script/wait.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::movie {

class MovieWindow;

class MoviePlayer {
public:
    // Per mille; 1000 at start.
    int32_t volume() const { return m_volume; }
    void setVolume(int32_t volume) { m_volume = volume; }
    // The game window while it exists; null without one (the movie still plays).
    void setWindow(MovieWindow* window) { m_window = window; }

    // Game thread: plays the movie file `name` (Shift-JIS, as the script gives it), returning when
    // it is over. A file that cannot be played shows the original's box once; false then.
    bool play(script::ScriptContext& context, const std::string& name, bool skippable);

    // Main thread, the hook operation: a key or click ends a skippable movie; the window's abort
    // notice (WM_DESTROY) ends any movie.
    void onMessage(uint32_t message);

private:
    bool stopRequested() const { return !m_playing; }

    int32_t m_volume = 1000;
    MovieWindow* m_window = nullptr;
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_skippable{false};
    std::atomic<script::WakeSignal*> m_wake{nullptr};
};

// The engine's movie player, as a command handler reaches it.
MoviePlayer& moviesOf(script::ScriptContext& context);

}  // namespace qeli::movie
