/*
 * Works out the display size from the display-size preference and the modes the screen reports,
 * and shrinks the window when it does not fit the work area. computeDisplaySize chooses between
 * the AUTO, desktop and chosen sizes, and only AUTO goes through autoDisplayMode.
 * fitWindowIntoWorkArea works on the window size alone.
 */
#include "app/display_size.h"

#include <algorithm>

#include "app/display_state.h"
#include "files/engine_settings.h"
#include "saved/preferences.h"

namespace qeli::app {

std::optional<platform::DisplayMode> autoDisplayMode(const std::vector<platform::DisplayMode>& modes, int width,
                                                     int height) {
    std::optional<platform::DisplayMode> best;
    for (const auto& mode : modes) {
        bool depthFits = mode.bitsPerPixel == 16 || mode.bitsPerPixel == 24 || mode.bitsPerPixel == 32;
        if (!depthFits || mode.width < width || mode.height < height) continue;
        // Width plus height measures a mode's size. For a 640×480 game with modes 800×600×32,
        // 640×480×8 and 640×480×32, the first becomes best (1400) and the 8-bit mode is skipped.
        // Then 640×480×32 (1120) replaces it and ends the loop.
        if (!best || mode.width + mode.height < best->width + best->height) best = mode;
        if (best->width == width && best->height == height) break;
    }
    return best;
}

void computeDisplaySize(DisplayState& display, const files::EngineSettings& settings,
                        const saved::Preferences& preferences) {
    switch (preferences.displaySizeMode) {
    case 0:
        if (auto mode = autoDisplayMode(platform::displayModes(), settings.baseWidth, settings.baseHeight)) {
            display.displayWidth = mode->width;
            display.displayHeight = mode->height;
        } else {
            display.displayWidth = settings.baseWidth;
            display.displayHeight = settings.baseHeight;
        }
        break;
    case 1: {
        platform::DisplayMode desktop = platform::desktopMode();
        display.displayWidth = desktop.width;
        display.displayHeight = desktop.height;
        break;
    }
    case 2:
        display.displayWidth = preferences.chosenDisplayWidth;
        display.displayHeight = preferences.chosenDisplayHeight;
        break;
    // Any other mode value leaves the display size as it was.
    default: break;
    }
}

void fitWindowIntoWorkArea(DisplayState& display, const platform::WindowMetrics& m) {
    double rx = static_cast<double>(m.maximizedWidth) / (m.frameWidth + display.windowWidth);
    double ry = static_cast<double>(m.maximizedHeight) / (m.frameHeight + m.captionHeight + display.windowHeight);
    // The smaller ratio decides, so both sides shrink by the same factor. A 1280×960 window in a
    // 1280×720 work area, with frame 16 and caption 23, gives 720/999 ≈ 0.72 and 922×691 after
    // truncation.
    float s = static_cast<float>(std::min(rx, ry));
    if (s < 1.0f) {
        display.windowWidth = static_cast<int32_t>(display.windowWidth * s);
        display.windowHeight = static_cast<int32_t>(display.windowHeight * s);
    }
}

}  // namespace qeli::app
