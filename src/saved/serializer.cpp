/*
 * One Record code path both saves and loads: each field method writes into the record's byte image
 * when the serializer is saving and reads from it otherwise. When saving, a Record reserves its
 * fixed block at the end of the output. Variable data (text, blobs, word tables, nested records)
 * is appended after the block, its offset and length are put in the block, and the destructor
 * copies the block back. When loading, the block is read from the serializer's next position, and
 * the destructor moves that position on. Numbers are little-endian.
 */
#include "saved/serializer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "files/byte_reader.h"

namespace qeli::saved {

size_t Serializer::append(std::span<const uint8_t> bytes) {
    // The returned offset is where the bytes begin; callers store it as a file offset.
    size_t offset = m_out->size();
    m_out->insert(m_out->end(), bytes.begin(), bytes.end());
    return offset;
}

std::optional<std::span<const uint8_t>> Serializer::at(int64_t offset, int64_t size) const {
    // Callers treat an empty result as a range outside the file.
    return files::ByteReader(file()).at(offset, size);
}

Record::Record(Serializer& serializer, size_t size, size_t sizeField, std::span<const uint8_t> initial)
    : m_serializer(serializer) {
    if (serializer.saving()) {
        m_position = serializer.end();
        m_bytes.assign(size, 0);
        std::copy_n(initial.begin(), std::min(initial.size(), size), m_bytes.begin());
        // Reserves the block so data appended while the record is open lands after it.
        serializer.m_out->resize(m_position + size, 0);
        if (sizeField != kNoSizeField) constant(sizeField, uint32_t(size));
    } else {
        open(serializer.m_next, size, sizeField);
    }
}

void Record::open(size_t position, size_t size, size_t sizeField) {
    m_position = position;
    m_bytes.assign(size, 0);
    // Without a size field the whole block must lie in the file; otherwise m_ok is false and every
    // field reads as zero.
    if (sizeField == kNoSizeField) {
        auto whole = m_serializer.at(int64_t(position), int64_t(size));
        if (whole) std::copy(whole->begin(), whole->end(), m_bytes.begin());
        m_ok = whole.has_value();
        return;
    }
    auto sizeBytes = m_serializer.at(int64_t(position) + int64_t(sizeField), 4);
    if (!sizeBytes) {
        m_ok = false;
        return;
    }
    uint32_t stored = uint32_t((*sizeBytes)[0]) | uint32_t((*sizeBytes)[1]) << 8 | uint32_t((*sizeBytes)[2]) << 16 |
                      uint32_t((*sizeBytes)[3]) << 24;
    // Only the smaller of the stored and expected size is taken. Stored 40 against 48 leaves the
    // last 8 bytes zero, and a longer stored record is cut.
    auto taken = m_serializer.at(int64_t(position), int64_t(std::min<size_t>(stored, size)));
    if (!taken) {
        m_ok = false;
        return;
    }
    std::copy(taken->begin(), taken->end(), m_bytes.begin());
}

Record::~Record() {
    if (saving()) {
        // The end field gets the output's end when the record closes, after all data appended for
        // it.
        if (m_endField) put(*m_endField, m_serializer.end(), 4);
        // The block is copied back last because put only fills m_bytes. Appends may have
        // reallocated m_out, so the copy goes by position.
        std::copy(m_bytes.begin(), m_bytes.end(), m_serializer.m_out->begin() + long(m_position));
    } else {
        // The next record starts at the end mark when one was read, else right after this block.
        m_serializer.m_next = m_endField ? m_endValue : m_position + m_bytes.size();
    }
}

void Record::put(size_t at, uint64_t value, size_t size) {
    // Writes past the block are dropped, and get reads zero there.
    for (size_t i = 0; i < size && at + i < m_bytes.size(); ++i) m_bytes[at + i] = uint8_t(value >> (8 * i));
}

uint64_t Record::get(size_t at, size_t size) const {
    uint64_t value = 0;
    for (size_t i = 0; i < size && at + i < m_bytes.size(); ++i) value |= uint64_t{m_bytes[at + i]} << (8 * i);
    return value;
}

void Record::u32(size_t at, uint32_t& value) {
    if (saving()) put(at, value, 4);
    else value = uint32_t(get(at, 4));
}

void Record::i32(size_t at, int32_t& value) {
    uint32_t bits = uint32_t(value);
    u32(at, bits);
    value = int32_t(bits);
}

void Record::byte(size_t at, uint8_t& value) {
    if (saving()) put(at, value, 1);
    else value = uint8_t(get(at, 1));
}

void Record::byteFlag(size_t at, bool& value) {
    uint8_t bits = value ? 1 : 0;
    byte(at, bits);
    value = bits != 0;
}

void Record::flag(size_t at, bool& value) {
    uint32_t bits = value ? 1 : 0;
    u32(at, bits);
    value = bits != 0;
}

void Record::f64(size_t at, double& value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    if (saving()) {
        put(at, bits, 8);
        return;
    }
    bits = get(at, 8);
    std::memcpy(&value, &bits, 8);
    // A stored NaN or infinity loads as 0.
    if (!std::isfinite(value)) value = 0;
}

void Record::constant(size_t at, uint32_t value) {
    // Loading ignores a constant.
    if (saving()) put(at, value, 4);
}

void Record::endMark(size_t at) {
    m_endField = at;
    if (!saving()) m_endValue = uint32_t(get(at, 4));
}

void Record::text(size_t at, std::string& value, bool evenEmpty) {
    if (saving()) {
        uint32_t offset = 0, length = 0;
        // Empty text is stored as offset 0 and length 0 unless evenEmpty is set; the length counts
        // the zero, so "ab" gives 3.
        if (!value.empty() || evenEmpty) {
            offset = uint32_t(m_serializer.end());
            m_serializer.append(std::span(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
            uint8_t zero = 0;
            m_serializer.append(std::span(&zero, 1));
            length = uint32_t(value.size() + 1);
        }
        put(at, offset, 4);
        put(at + 4, length, 4);
        return;
    }
    value.clear();
    int64_t offset = int32_t(get(at, 4)), length = int32_t(get(at + 4, 4));
    // Read signed: a zero or negative offset or length leaves the text empty.
    if (offset <= 0 || length <= 0) return;
    if (auto bytes = m_serializer.at(offset, length)) {
        auto zero = std::find(bytes->begin(), bytes->end(), uint8_t(0));
        value.assign(bytes->begin(), zero);
    }
}

void Record::nested(size_t at, const std::function<void()>& body) {
    if (saving()) {
        uint32_t offset = uint32_t(m_serializer.end());
        body();
        put(at, offset, 4);
        // The size is everything the body appended.
        put(at + 4, m_serializer.end() - offset, 4);
        return;
    }
    int64_t offset = int32_t(get(at, 4)), size = int32_t(get(at + 4, 4));
    if (offset <= 0 || size <= 0) return;
    // The body's records are read from the nested offset; m_next stays wherever they leave it.
    m_serializer.m_next = size_t(offset);
    body();
}

void Record::placedBlob(size_t at, std::vector<uint8_t>& value, uint32_t& offset) {
    if (saving()) {
        // The caller placed the bytes already; an empty blob stores offset 0.
        put(at, value.empty() ? 0 : offset, 4);
        put(at + 4, value.size(), 4);
        return;
    }
    value.clear();
    offset = uint32_t(get(at, 4));
    int64_t size = int32_t(get(at + 4, 4));
    if (offset == 0 || size <= 0) return;
    if (auto bytes = m_serializer.at(offset, size)) value.assign(bytes->begin(), bytes->end());
}

void Record::blob(size_t at, std::vector<uint8_t>& value) {
    uint32_t offset = 0;
    if (saving() && !value.empty()) offset = uint32_t(m_serializer.append(value));
    placedBlob(at, value, offset);
}

void Record::words(size_t at, std::span<int32_t> values, size_t unitBytes) {
    if (saving()) {
        uint32_t offset = uint32_t(m_serializer.end());
        std::vector<uint8_t> le(values.size() * 4);
        for (size_t i = 0; i < values.size(); ++i)
            for (size_t b = 0; b < 4; ++b) le[i * 4 + b] = uint8_t(uint32_t(values[i]) >> (8 * b));
        m_serializer.append(le);
        put(at, offset, 4);
        // The count is stored in units of unitBytes: 10 words is 10 with unitBytes 4 and 40 with
        // unitBytes 1.
        put(at + 4, values.size() * 4 / unitBytes, 4);
        return;
    }
    int64_t offset = int32_t(get(at, 4)), count = int32_t(get(at + 4, 4));
    // Converts back to words: 40 one-byte units give 10.
    count = count * int64_t(unitBytes) / 4;
    count = std::min<int64_t>(count, int64_t(values.size()));
    if (offset <= 0 || count <= 0) return;
    // A block that runs past the end of the file gives what lies within it.
    count = std::min<int64_t>(count, (int64_t(m_serializer.end()) - offset) / 4);
    auto bytes = m_serializer.at(offset, count * 4);
    if (!bytes) return;
    // The tables are large (a quarter of a megabyte of Flags alone): copied whole where the host
    // is little-endian like the file.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(values.data(), bytes->data(), size_t(count) * 4);
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes->data() + i * 4;
        values[size_t(i)] = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
}

void Record::words(size_t at, std::vector<int32_t>& values, size_t limit, size_t unitBytes) {
    if (!saving()) {
        int64_t count = int64_t(int32_t(get(at + 4, 4))) * int64_t(unitBytes) / 4;
        int64_t fits = std::max<int64_t>(0, (int64_t(m_serializer.end()) - int32_t(get(at, 4))) / 4);
        // Sized to the smaller of the stored count and the words that fit before the end, clamped
        // to 0..limit. A stored 100 with limit 50 gives 50.
        values.assign(size_t(std::clamp<int64_t>(std::min<int64_t>(count, fits), 0, int64_t(limit))), 0);
    }
    words(at, std::span(values), unitBytes);
}

void Record::stringTable(size_t at, std::vector<std::optional<std::string>>& strings) {
    if (saving()) {
        // One pair of offset and length per string; an absent string keeps 0, 0.
        std::vector<int32_t> table(strings.size() * 2, 0);
        for (size_t i = 0; i < strings.size(); ++i) {
            if (!strings[i]) continue;
            const std::string& s = *strings[i];
            table[2 * i] = int32_t(m_serializer.append(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size())));
            uint8_t zeros[2] = {0, 0};
            m_serializer.append(zeros);
            // Two zero bytes follow each string and the length counts them: "ab" gives 4.
            table[2 * i + 1] = int32_t(s.size() + 2);
        }
        // With unitBytes 1 the count field holds bytes: three strings give 24.
        words(at, std::span(table), 1);
        return;
    }
    // The caller sets how many strings are read by sizing the vector first.
    std::vector<int32_t> table(strings.size() * 2, 0);
    words(at, std::span(table), 1);
    for (size_t i = 0; i < strings.size(); ++i) {
        strings[i].reset();
        int32_t offset = table[2 * i], length = table[2 * i + 1];
        if (offset <= 0 || length <= 0) continue;
        auto bytes = m_serializer.at(offset, length);
        if (!bytes) continue;
        auto zero = std::find(bytes->begin(), bytes->end(), uint8_t(0));
        // Cut at the first zero, so the padding is dropped.
        strings[i] = std::string(bytes->begin(), zero);
    }
}

}  // namespace qeli::saved
