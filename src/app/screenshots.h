// `--screenshot-dir`: the frame as a PNG file whenever the game waits for the player to look at it,
// numbered in order (screenshot-0001.png, ...), and the named shots of scripted input (NAME.png), so
// that tests can compare pictures.
#pragma once

#include <string>

#include "graphics/surface.h"

namespace qeli::app {

struct Application;

class Screenshots {
public:
    explicit Screenshots(std::string directory) : m_directory(std::move(directory)) {}
    // Writes the frame; false (with a line on stderr) when the file cannot be written.
    bool take(const graphics::Surface& frame);
    bool takeNamed(const std::string& name, const graphics::Surface& frame);
    int taken() const { return m_count; }

private:
    bool write(const std::string& fileName, const graphics::Surface& frame);

    std::string m_directory;
    int m_count = 0;
};

// A scripted `shot`: what has changed is composed into the game window's frame first, under the
// layer lock, so the picture is the one of this instant.
bool shootFrame(Application& application, Screenshots& screenshots, const std::string& name);

}  // namespace qeli::app
