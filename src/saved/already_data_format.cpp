/*
 * Writes and reads Already.dat. The file holds a 20-byte header (the 12-byte tag, the entry count
 * at 12 and the index offset at 16), then each entry's zero-ended name and flag bytes, then an
 * index of 16-byte records. Each record holds the name offset, the name length with its zero, the
 * array size and the array offset. decodeAlreadyData copies each in-range entry into the record.
 * alreadyDataDamage checks the same layout strictly and says what breaks it.
 */
#include "saved/already_data_format.h"

#include <cstring>
#include <string>

#include "files/byte_reader.h"
#include "saved/read_text_record.h"

namespace qeli::saved {

namespace {

constexpr char kTag[] = "QLALREADY01";  // 11 characters and the zero byte: 12 bytes
constexpr size_t kHeaderSize = 20;
constexpr size_t kIndexRecordSize = 16;

void put32(std::vector<uint8_t>& out, size_t at, uint64_t value) {
    // Grows the vector when writing at or past its end, so the index writes append. Only the low
    // 32 bits are stored.
    if (out.size() < at + 4) out.resize(at + 4);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> encodeAlreadyData(const ReadTextRecord& record) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    std::memcpy(out.data(), kTag, sizeof kTag);
    struct Placed {
        size_t name, nameLength, size, data;
    };
    std::vector<Placed> placed;
    for (const ReadTextRecord::Entry* entry : record.entries()) {
        // Entries with no name or no flags are skipped, since a zero offset or size marks an empty
        // index slot.
        if (entry->name.empty() || entry->flags.empty()) continue;
        Placed p{out.size(), entry->name.size() + 1, entry->flags.size(), 0};
        out.insert(out.end(), entry->name.begin(), entry->name.end());
        out.push_back(0);
        p.data = out.size();
        out.insert(out.end(), entry->flags.begin(), entry->flags.end());
        placed.push_back(p);
    }
    put32(out, 12, placed.size());
    // The index starts right after the last array.
    put32(out, 16, out.size());
    for (const Placed& p : placed) {
        put32(out, out.size(), p.name);
        put32(out, out.size(), p.nameLength);
        put32(out, out.size(), p.size);
        put32(out, out.size(), p.data);
    }
    return out;
}

bool decodeAlreadyData(std::span<const uint8_t> bytes, ReadTextRecord& record) {
    if (bytes.size() < kHeaderSize || !hasAlreadyDataTag(bytes)) return false;
    files::ByteReader r(bytes);
    r.seek(12);
    uint32_t count = r.u32();
    r.seek(r.u32());
    // A count larger than the index that the file holds stops where the file ends.
    for (uint32_t i = 0; i < count && r.remaining() >= kIndexRecordSize; ++i) {
        int32_t nameOffset = r.i32(), nameLength = r.i32(), size = r.i32(), dataOffset = r.i32();
        if (nameOffset == 0 || size == 0) continue;
        auto name = r.at(nameOffset, nameLength);
        auto data = r.at(dataOffset, size);
        if (!name || !data || name->empty()) continue;
        std::string text(name->begin(), name->end());
        // The name is cut at its first zero, so the stored terminator is dropped: "abc\0" becomes
        // "abc".
        text.resize(std::strlen(text.c_str()));
        // flagsFor gives this name's array for this size, creating a fresh one when none matches.
        std::memcpy(record.flagsFor(text, size), data->data(), data->size());
    }
    return true;
}

bool hasAlreadyDataTag(std::span<const uint8_t> bytes) {
    // The tag's zero byte is not compared.
    return bytes.size() >= 11 && std::memcmp(bytes.data(), kTag, 11) == 0;
}

std::optional<std::string> alreadyDataDamage(std::span<const uint8_t> bytes) {
    if (!hasAlreadyDataTag(bytes)) return "it is not a read-text record";
    if (bytes.size() < kHeaderSize)
        return "the file is " + std::to_string(bytes.size()) + " bytes, shorter than a header";
    files::ByteReader r(bytes);
    r.seek(12);
    const uint64_t count = r.u32(), indexAt = r.u32();
    // Done in 64 bits, so two 32-bit fields cannot overflow. Example: one entry named "a" with 3
    // flags puts the index at 25, and the file must be 41 bytes.
    if (indexAt < kHeaderSize || indexAt + count * kIndexRecordSize != bytes.size())
        return "the file is " + std::to_string(bytes.size()) + " bytes, its index of " + std::to_string(count) +
               " entries at byte " + std::to_string(indexAt) + " does not end there";
    r.seek(indexAt);
    for (uint64_t i = 0; i < count; ++i) {
        int32_t nameOffset = r.i32(), nameLength = r.i32(), size = r.i32(), dataOffset = r.i32();
        if (nameOffset == 0 || size == 0) continue;
        auto name = r.at(nameOffset, nameLength);
        const auto header = static_cast<int32_t>(kHeaderSize);
        // Offsets inside the header would point into the tag or counts.
        if (!name || name->empty() || !r.at(dataOffset, size) || nameOffset < header || dataOffset < header)
            return "entry " + std::to_string(i) + " lies outside the file";
    }
    return std::nullopt;
}

}  // namespace qeli::saved
