/*
 * Turns text colour values into 24-bit colours, following GlobalFlag references.
 */
#include "text/text_colours.h"

namespace qeli::text {

uint32_t resolveColour(int32_t value, GlobalFlags flags, uint32_t fallback) {
    auto bits = static_cast<uint32_t>(value);
    if (bits <= 0xFFFFFF) return bits;
    // -1 is caught here because as unsigned it exceeds 0xFFFFFF.
    if (value == kDefaultColour) return fallback;
    size_t index = bits & 0xFFFFFF;
    if (index >= flags.size()) return fallback;
    return static_cast<uint32_t>(flags[index]) & 0xFFFFFF;
}

}  // namespace qeli::text
