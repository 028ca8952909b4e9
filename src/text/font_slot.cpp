#include "text/font_slot.h"

#include <utility>

namespace qeli::text {

FontSlot definedSlot(std::string face, int32_t height, int32_t width, int32_t weight) {
    if (face.size() > kMaxFaceNameBytes) face.resize(kMaxFaceNameBytes);
    return {height, width, weight, std::move(face), height, width != 0 ? width : height};
}

}  // namespace qeli::text
