// A decoded picture before it becomes a surface image: 32-bit pixels 0xAARRGGBB, rows bottom-up,
// pitch exactly the width. The top byte is the PNG alpha (255 opaque) when `hasAlpha`, else a
// 32-bit BMP's spare byte or 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "files/result.h"

namespace qeli::graphics {

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;

    // Zero pixels of a size that checkPictureSize accepted.
    void allocate(int32_t w, int32_t h) {
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), 0);
    }
    uint32_t* row(int32_t memoryRow) { return pixels.data() + size_t(memoryRow) * size_t(width); }
    const uint32_t* row(int32_t memoryRow) const { return pixels.data() + size_t(memoryRow) * size_t(width); }
};

// Accepts a size a surface can have (surfaceSizeAllowed); the refusal names the format and the size
// ("PNG: image of 20000x20000 pixels is larger than the limit").
files::Status checkPictureSize(std::string_view format, int64_t width, int64_t height);

}  // namespace qeli::graphics
