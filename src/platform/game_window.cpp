/*
 * Each game-window call is forwarded to the presenter of the current backend, so the engine runs
 * the same against a real window or the headless one. The last two functions need no backend.
 * gameToClientPoint maps a game-screen point through the picture rectangle. copyFrame turns a
 * borrowed bottom-up frame into an owned top-down picture.
 */
#include "platform/game_window.h"

#include "platform/backend.h"

namespace qeli::platform {

bool createGameWindow(const WindowPlacement& placement) { return backend().presenter().createGameWindow(placement); }
void destroyGameWindow() { backend().presenter().destroyGameWindow(); }
bool hasGameWindow() { return backend().presenter().hasGameWindow(); }
void showGameWindow(bool show) { backend().presenter().showGameWindow(show); }
void placeGameWindow(const WindowPlacement& placement) { backend().presenter().placeGameWindow(placement); }
bool setGameWindowFullScreen(bool fullScreen) { return backend().presenter().setGameWindowFullScreen(fullScreen); }
ClientSize gameWindowClientSize() { return backend().presenter().gameWindowClientSize(); }
void setGameWindowTitle(const std::string& title) { backend().presenter().setGameWindowTitle(title); }
void openPopupMenu(Menu menu, int clientX, int clientY) { backend().presenter().openPopupMenu(std::move(menu), clientX, clientY); }
void showSystemCursor(bool show) { backend().presenter().showSystemCursor(show); }
void moveMouse(int clientX, int clientY) { backend().presenter().moveMouse(clientX, clientY); }
Picture readGameWindowPixels() { return backend().presenter().readGameWindowPixels(); }
void setPictureRect(PictureRect where) { backend().presenter().setPictureRect(where); }
void presentFrame(FrameView frame, PictureRect where) { backend().presenter().presentFrame(frame, where); }
Picture lastPresentedFrame() { return backend().presenter().lastPresentedFrame(); }
void setWindowTimer(uint32_t id, uint32_t periodMs) { backend().presenter().setWindowTimer(id, periodMs); }
void killWindowTimer(uint32_t id) { backend().presenter().killWindowTimer(id); }

// Multiplies in 64 bits so that a coordinate times a client width cannot overflow int; division
// truncates. For example, a 640x480 frame shown at {80, 0, 1280, 960} maps point (320, 240) to (80
// + 320*1280/640, 240*960/480) = (720, 480).
std::pair<int, int> gameToClientPoint(int x, int y, int frameWidth, int frameHeight, PictureRect where) {
    if (frameWidth <= 0 || frameHeight <= 0 || where.width <= 0 || where.height <= 0) return {x, y};
    return {where.x + static_cast<int>(int64_t{x} * where.width / frameWidth),
            where.y + static_cast<int>(int64_t{y} * where.height / frameHeight)};
}

Picture copyFrame(FrameView frame) {
    Picture picture{frame.width, frame.height, {}};
    // A null frame or a non-positive size returns an empty picture with zero sizes, not the sizes
    // set on the line above.
    if (!frame.bottomRow || frame.width <= 0 || frame.height <= 0) return {};
    picture.pixels.resize(size_t(frame.width) * size_t(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // Output row y reads stored row height-1-y, which flips the rows: with height 3, output
        // row 0 comes from stored row 2.
        const uint32_t* row = frame.bottomRow + size_t(frame.height - 1 - y) * size_t(frame.width);
        uint32_t* out = picture.pixels.data() + size_t(y) * size_t(frame.width);
        // The mask clears the spare top byte, so every output pixel is 0x00RRGGBB whatever the
        // engine left there.
        for (int x = 0; x < frame.width; ++x) out[x] = row[x] & 0x00FFFFFF;
    }
    return picture;
}

}  // namespace qeli::platform
