/*
 * Computes picture and window rectangles for the game window from the base (game) resolution.
 * `letterbox` scales the base size onto a full screen and centres it, `keepAspect` turns a dragged
 * client size into one with the base aspect ratio, and `keepOnScreen` shrinks and moves a client
 * rectangle so that it and its frame fit the usable screen. The three are pure functions that
 * share no state, and each falls back to plain sizes when the base size is zero or negative.
 */
#include "app/window_geometry.h"

#include <algorithm>

namespace qeli::app {

PictureArea letterbox(int32_t baseWidth, int32_t baseHeight, int32_t screenWidth, int32_t screenHeight) {
    if (baseWidth <= 0 || baseHeight <= 0) return {0, 0, screenWidth, screenHeight};
    // The smaller factor makes both sides fit: base 640×480 on 1920×1080 gives min(3.0, 2.25) =
    // 2.25, so the picture is 1440×1080 at x 240, y 0.
    float factor = std::min(static_cast<float>(screenWidth) / static_cast<float>(baseWidth),
                            static_cast<float>(screenHeight) / static_cast<float>(baseHeight));
    auto width = static_cast<int32_t>(static_cast<float>(baseWidth) * factor);
    auto height = static_cast<int32_t>(static_cast<float>(baseHeight) * factor);
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

PictureArea keepAspect(int32_t baseWidth, int32_t baseHeight, int32_t oldWidth, int32_t, int32_t newWidth,
                       int32_t newHeight) {
    if (baseWidth <= 0 || baseHeight <= 0) return {0, 0, newWidth, newHeight};
    // Only the old width is compared, so the width leads whenever it changed: base 640×480, old
    // width 640, new 800×500 gives 800×600.
    if (newWidth != oldWidth) {
        auto height = static_cast<int32_t>(int64_t{newWidth} * baseHeight / baseWidth);
        // The minimum of 1 keeps a very thin drag from producing a zero-sized picture.
        return {0, 0, newWidth, std::max(height, 1)};
    }
    auto width = static_cast<int32_t>(int64_t{newHeight} * baseWidth / baseHeight);
    return {0, 0, std::max(width, 1), newHeight};
}

PictureArea keepOnScreen(PictureArea client, WindowFrame frame, PictureArea usable, int32_t baseWidth, int32_t baseHeight) {
    // The largest client that fits once the frame's borders are taken from the usable area, never
    // below 1.
    int32_t maxWidth = std::max(usable.width - frame.left - frame.right, 1);
    int32_t maxHeight = std::max(usable.height - frame.top - frame.bottom, 1);
    if (client.width > maxWidth || client.height > maxHeight) {
        if (baseWidth <= 0 || baseHeight <= 0) {
            client.width = std::min(client.width, maxWidth);
            client.height = std::min(client.height, maxHeight);
        } else if (int64_t{maxHeight} * baseWidth / baseHeight <= maxWidth) {
            client.width = std::max(static_cast<int32_t>(int64_t{maxHeight} * baseWidth / baseHeight), 1);
            client.height = maxHeight;
        } else {
            client.width = maxWidth;
            client.height = std::max(static_cast<int32_t>(int64_t{maxWidth} * baseHeight / baseWidth), 1);
        }
    }
    // The top-left corner wins on a screen too small for the frame: the caption stays in reach.
    client.x = std::max(usable.x + frame.left, std::min(client.x, usable.x + usable.width - frame.right - client.width));
    // Same clamp as for x: the lower bound is applied last, so it wins when the upper bound falls
    // below it.
    client.y = std::max(usable.y + frame.top, std::min(client.y, usable.y + usable.height - frame.bottom - client.height));
    return client;
}

}  // namespace qeli::app
