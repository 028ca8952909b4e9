// A font slot: the font a text window's characters are drawn with and the layout's advances.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "saved/system_data.h"

namespace qeli::text {

inline constexpr int32_t kFontSlotCount = 16;
// A face name keeps at most this many bytes (the system's font description holds 31 and a zero).
inline constexpr size_t kMaxFaceNameBytes = 31;

struct FontSlot {
    // The system's meaning: negative is the character height, positive the cell height.
    int32_t height = 24;
    // A full-width character's width; 0 lets the face's own proportions decide.
    int32_t width = 0;
    // 0 default, 400 normal, 700 bold.
    int32_t weight = 0;
    // Shift-JIS; empty means the default face.
    std::string face;
    // The layout's advance of a full-width character (0: the rendered width) and of a line.
    int32_t pitch = 24;
    int32_t lineAdvance = 24;
    bool operator==(const FontSlot&) const = default;
};

// A slot as `DefaultFontSet` defines it: the pitch is the height and the line advance the width
// when one is given, else the height.
FontSlot definedSlot(std::string face, int32_t height, int32_t width, int32_t weight);

// A slot as System.dat keeps it: the system's font description (height, width, weight, the
// Shift-JIS character set and the face), pitch and line advance.
FontSlot slotFromStored(const saved::StoredFontSlot& stored);
saved::StoredFontSlot storedSlot(const FontSlot& slot);

}  // namespace qeli::text
