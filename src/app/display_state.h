// The sizes of the game window and of the display: where the picture is shown and at what size,
// worked out at start-up from default.ini, System.dat and the desktop.
#pragma once

#include <atomic>
#include <cstdint>

namespace qeli::app {

struct DisplayState {
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    int32_t desktopBitsPerPixel = 32;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    // The renderer mode of this run (System.dat's choice takes effect at the next start).
    int32_t rendererModeActive = 0;
    // The run only shows the window-size dialog.
    bool configOnly = false;
    // The cursor hides this long after the mouse stopped; 0 never. Set by the game thread.
    std::atomic<int32_t> cursorAutoHideMs{0};
};

}  // namespace qeli::app
