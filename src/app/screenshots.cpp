#include "app/screenshots.h"

#include <cstdio>
#include <filesystem>

#include "app/application.h"
#include "graphics/png_encoder.h"
#include "graphics/renderer.h"
#include "platform/backend.h"
#include "platform/file_system.h"
#include "platform/game_window.h"

namespace qeli::app {

bool Screenshots::take(const graphics::Surface& frame) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%04d.png", ++m_count);
    return write(name, frame);
}

bool Screenshots::takeNamed(const std::string& name, const graphics::Surface& frame) { return write(name + ".png", frame); }

bool Screenshots::write(const std::string& fileName, const graphics::Surface& frame) {
    std::vector<uint8_t> png = graphics::encodePng(frame);
    if (png.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(m_directory, ignored);
    std::string path = (std::filesystem::path(m_directory) / fileName).string();
    if (int error = platform::replaceFileContents(path, png); error != 0) {
        std::fprintf(stderr, "qeli: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The main thread never waits for the layer lock while a window is shown (the game thread may hold
// it while it waits for the main thread): it takes the frame the window shows. Headless, the game
// thread waits for the event meanwhile, so the frame is composed for it.
bool shootFrame(Application& app, Screenshots& screenshots, const std::string& name) {
    if (platform::backend().isHeadless()) {
        graphics::LayerLock lock(app.renderer.lock());
        return screenshots.takeNamed(name, app.renderer.currentFrame());
    }
    platform::Picture shown = platform::lastPresentedFrame();
    graphics::Surface frame;
    if (!frame.create(shown.width, shown.height)) return false;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) frame.setPixel(x, y, shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)]);
    return screenshots.takeNamed(name, frame);
}

}  // namespace qeli::app
