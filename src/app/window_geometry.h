// The game window's sizes: the picture letterboxed on a full screen, a sizable window's new client
// size with the game's aspect ratio kept, and a window kept on the screen after a resize.
#pragma once

#include <cstdint>

namespace qeli::app {

struct PictureArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest picture of the base aspect ratio on the screen, centred (single-precision factor,
// truncated, as the original scaled).
PictureArea letterbox(int32_t baseWidth, int32_t baseHeight, int32_t screenWidth, int32_t screenHeight);

// The player dragged the client area from old to new size: the side that changed leads (the width
// when both did), the other follows with the base aspect ratio.
PictureArea keepAspect(int32_t baseWidth, int32_t baseHeight, int32_t oldWidth, int32_t oldHeight, int32_t newWidth,
                       int32_t newHeight);

// What the window manager adds around the client area, on each side.
struct WindowFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The window with client area `client` (its place on the screen and size) and `frame` around it,
// moved onto `usable` (the screen without its panels), and shrunk first with the base aspect ratio
// when it is larger than that.
PictureArea keepOnScreen(PictureArea client, WindowFrame frame, PictureArea usable, int32_t baseWidth, int32_t baseHeight);

}  // namespace qeli::app
