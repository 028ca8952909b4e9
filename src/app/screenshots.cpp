#include "app/screenshots.h"

#include <cstdio>
#include <filesystem>

#include "app/application.h"
#include "graphics/png_encoder.h"
#include "graphics/renderer.h"
#include "platform/file_system.h"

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

bool shootFrame(Application& app, Screenshots& screenshots, const std::string& name) {
    graphics::LayerLock lock(graphics::layerLock());
    graphics::renderer().drawFrame();
    return screenshots.takeNamed(name, app.gameWindow.frameSurface);
}

}  // namespace qeli::app
