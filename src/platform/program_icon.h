// The program's icon, drawn here rather than kept as a file: a white speech bubble with three dots
// on a rounded indigo square, smoothed by sampling each pixel sixteen times.
#pragma once

#include <cstdint>
#include <vector>

namespace qeli::platform {

struct IconPicture {
    int size = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down, alpha 0 transparent
};

IconPicture programIcon(int size);

}  // namespace qeli::platform
