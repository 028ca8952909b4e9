/*
 * Reads and writes the .qlg container layout: a "QLG" signature, a 16-bit flags word at byte 6, a
 * 32-bit header size at byte 8, and three offset/size pairs from byte 40 for the colour image,
 * alpha image and sprite-cell table. readContainer copies at most the stored header size into a
 * zeroed 64-byte buffer, checks that each non-empty part lies inside the bytes, and returns spans
 * into the caller's buffer, so the parts stay valid only while that buffer lives. writeContainer
 * emits a full header and appends the parts after it.
 */
#include "graphics/graphic_container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "files/byte_reader.h"
#include "files/checked_size.h"

namespace qeli::graphics {

namespace {

// The three offset/size pairs take 8 bytes each, so they fill bytes 40 to 63 of the 64-byte
// header.
constexpr size_t kColourOffsetField = 40;

// Writes v with its low byte first; out must already hold at least at + 4 bytes.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

bool hasContainerMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && std::memcmp(bytes.data(), "QLG", 3) == 0;
}

files::Result<ContainerParts> readContainer(std::span<const uint8_t> bytes) {
    if (!hasContainerMagic(bytes)) return files::refuse("QLG: no \"QLG\" signature");
    files::ByteReader probe(bytes);
    probe.seek(8);
    // A header size above 64 is cut to 64. With a header size of 32, bytes 32 to 63 stay zero, so
    // every pair at 40 reads as offset 0 and size 0, and all parts are absent.
    uint32_t headerSize = probe.u32();
    // The fields past a shorter header read as zero.
    std::array<uint8_t, kContainerHeaderSize> header{};
    size_t stored = std::min<uint32_t>(headerSize, kContainerHeaderSize);
    // failed() means the bytes end before the header-size field.
    if (probe.failed() || stored > bytes.size()) return files::refuse("QLG: file ends inside the header");
    std::copy_n(bytes.begin(), stored, header.begin());
    files::ByteReader fields(header);
    ContainerParts parts;
    fields.seek(6);
    parts.flags = fields.u16();
    parts.headerSize = headerSize;
    fields.seek(kColourOffsetField);
    struct Part {
        const char* name;
        std::span<const uint8_t>* target;
    } targets[] = {{"colour image", &parts.colour}, {"alpha image", &parts.alpha}, {"sprite-cell table", &parts.cells}};
    for (const Part& part : targets) {
        uint32_t offset = fields.u32(), size = fields.u32();
        // A zero size marks a part as absent, whatever its offset says.
        if (size == 0) continue;
        if (!files::fitsWithin(offset, size, bytes.size()))
            return files::refuse("QLG: " + std::string(part.name) + " of " + std::to_string(size) + " bytes at offset " +
                                 std::to_string(offset) + " lies outside the file of " + std::to_string(bytes.size()) +
                                 " bytes");
        *part.target = bytes.subspan(offset, size);
    }
    return parts;
}

std::vector<uint8_t> writeContainer(uint16_t flags, std::span<const uint8_t> colour, std::span<const uint8_t> alpha,
                                    std::span<const uint8_t> cells) {
    std::vector<uint8_t> out(kContainerHeaderSize, 0);
    std::memcpy(out.data(), "QLG", 3);
    out[6] = uint8_t(flags);
    out[7] = uint8_t(flags >> 8);
    putU32(out, 8, kContainerHeaderSize);
    size_t field = kColourOffsetField;
    for (std::span<const uint8_t> part : {colour, alpha, cells}) {
        // A part's offset is the output length before it is appended. A 100-byte colour image
        // lands at 64 and the alpha image then at 164; an empty part is written as offset 0.
        putU32(out, field, part.empty() ? 0 : uint32_t(out.size()));
        putU32(out, field + 4, uint32_t(part.size()));
        out.insert(out.end(), part.begin(), part.end());
        field += 8;
    }
    return out;
}

}  // namespace qeli::graphics
