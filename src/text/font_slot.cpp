/*
 * Converts font slots to and from System.dat's fixed-size record and builds slots as
 * DefaultFontSet defines them. In that record's font description, numbers are 32-bit little-endian
 * at fixed offsets, followed by a face name of up to 31 bytes.
 */
#include "text/font_slot.h"

#include <cstring>
#include <utility>

namespace qeli::text {

namespace {

int32_t get32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
void put32(uint8_t* p, int32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(value) >> (8 * i));
}

// The system's font description: height at 0, width at 4, weight at 16, character set at 23 and
// the face name from 28 (31 bytes and a zero).
constexpr size_t kHeightAt = 0, kWidthAt = 4, kWeightAt = 16, kCharSetAt = 23, kFaceAt = 28;
constexpr uint8_t kShiftJisCharSet = 128;

}  // namespace

FontSlot slotFromStored(const saved::StoredFontSlot& stored) {
    const uint8_t* f = stored.logFont.data();
    const char* face = reinterpret_cast<const char*>(f + kFaceAt);
    FontSlot slot;
    slot.height = get32(f + kHeightAt);
    slot.width = get32(f + kWidthAt);
    slot.weight = get32(f + kWeightAt);
    // strnlen stops at the first zero or after 31 bytes, so a face that fills its field without a
    // terminating zero still reads as 31 bytes.
    slot.face.assign(face, strnlen(face, kMaxFaceNameBytes));
    slot.pitch = stored.pitch;
    slot.lineAdvance = stored.lineAdvance;
    return slot;
}

saved::StoredFontSlot storedSlot(const FontSlot& slot) {
    saved::StoredFontSlot stored;
    uint8_t* f = stored.logFont.data();
    put32(f + kHeightAt, slot.height);
    put32(f + kWidthAt, slot.width);
    put32(f + kWeightAt, slot.weight);
    f[kCharSetAt] = kShiftJisCharSet;
    std::memcpy(f + kFaceAt, slot.face.data(), std::min(slot.face.size(), kMaxFaceNameBytes));
    stored.pitch = slot.pitch;
    stored.lineAdvance = slot.lineAdvance;
    return stored;
}

FontSlot definedSlot(std::string face, int32_t height, int32_t width, int32_t weight) {
    if (face.size() > kMaxFaceNameBytes) face.resize(kMaxFaceNameBytes);
    // With height 24 and width 0, both pitch and line advance are 24. With width 20, the line
    // advance becomes 20 and the pitch stays 24.
    return {height, width, weight, std::move(face), height, width != 0 ? width : height};
}

}  // namespace qeli::text
