// The screen shake of `Effect`: the picture on screen is drawn at a series of offsets on black, one
// offset a step, and then put back. Only the shown picture moves; the layers are not touched.
#pragma once

#include <cstdint>
#include <vector>

namespace qeli::graphics {

struct ShakeOffset {
    int32_t x, y;
    bool operator==(const ShakeOffset&) const = default;
};

// Types 1 to 4 shake in four steps by the amplitude, 5 and 6 in twelve; other types not at all.
std::vector<ShakeOffset> shakeOffsets(int32_t type, int32_t amplitude);
// A negative time takes the type's default; wait type 1 makes it the time of the whole shake.
int32_t shakeStepTime(int32_t type, int32_t time, int32_t waitType);

}  // namespace qeli::graphics
