/*
 * Helpers for comparing a headless run's shots with pictures computed from a colour function.
 * bmpPicture and writePicture draw that function into a top-down 24-bit BMP, mix computes a fade's
 * pixel, and expectShot decodes a shot through the engine's own loader and compares every pixel.
 */
#include "support/shot_pictures.h"

#include <gtest/gtest.h>

#include "graphics/graphic_decoding.h"
#include "graphics/surface.h"
#include "platform/file_system.h"
#include "support/files_helpers.h"
#include "support/picture_writer.h"

namespace qeli::testing {

std::vector<uint8_t> bmpPicture(int width, int height, const Colour& colour) {
    BmpFixture f;
    f.width = width;
    // A negative height marks the BMP as top-down, so pixels are appended top row first.
    f.height = -height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // BMP stores each pixel as blue, green, red.
            f.pixels.insert(f.pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    return bmpFile(f);
}

void writePicture(const std::string& path, int width, int height, const Colour& colour) {
    writeFile(path, bmpPicture(width, height, colour));
}

uint32_t mix(uint32_t from, uint32_t to, int weight) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int a = int(from >> shift & 0xFF), b = int(to >> shift & 0xFF);
        const int d = (b - a) * weight;
        // Division rounded towards minus infinity. From 0 to 255 at weight 128: 32640 / 256 gives
        // 127. From 255 to 0: -((32640 + 255) / 256) = -128, giving 127.
        out |= uint32_t(a + (d >= 0 ? d / 256 : -((-d + 255) / 256))) << shift;
    }
    return out;
}

void expectShot(const std::string& file, int width, int height, const Colour& expected) {
    auto bytes = platform::readWholeFile(file);
    ASSERT_TRUE(bytes) << file;
    graphics::Surface shot;
    // A failing ASSERT only returns from this helper; the test that called it carries on.
    ASSERT_TRUE(graphics::loadFromMemory(shot, *bytes));
    ASSERT_EQ(shot.width(), width);
    ASSERT_EQ(shot.height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, expected(x, y)) << file << " at " << x << "," << y;
}

}  // namespace qeli::testing
