// Text colour values: 0x00BBGGRR colours, -1 for the default colour, 0xFF000000 + i for the colour
// held in GlobalFlag[i] at the time of rendering.
#pragma once

#include <cstdint>
#include <span>

namespace qeli::text {

inline constexpr int32_t kDefaultColour = -1;

// The colours a glyph is drawn with, as a text window holds them.
struct TextColours {
    int32_t text = 0xFFFFFF;
    int32_t effect = 0;  // 0 (or below): the default effect
    int32_t shadow = kDefaultColour;
    int32_t border = kDefaultColour;
};

using GlobalFlags = std::span<const int32_t>;

// A colour value made a colour: values up to 0xFFFFFF are themselves; a GlobalFlag reference reads
// the flag (an index beyond the table gives `fallback`, as -1 does); the low 24 bits are kept.
uint32_t resolveColour(int32_t value, GlobalFlags flags, uint32_t fallback);

}  // namespace qeli::text
