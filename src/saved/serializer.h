// One description per saved record that both writes and reads it, so the two sides cannot drift.
// A save file is made of fixed-layout records whose fields hold values and the absolute offsets of
// blocks: saving appends each record and block at the end of the file, loading follows the offsets,
// bounded by the file. A damaged file gives zero fields and absent blocks, never a read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qeli::saved {

class Serializer {
public:
    // Saving: records and blocks are appended to `file`.
    explicit Serializer(std::vector<uint8_t>& file) : m_out(&file) {}
    // Loading from `file`, which must outlive the serializer.
    explicit Serializer(std::span<const uint8_t> file) : m_in(file) {}

    bool saving() const { return m_out != nullptr; }
    bool loading() const { return m_out == nullptr; }
    // The file as written so far, or as read.
    std::span<const uint8_t> file() const { return m_out ? std::span<const uint8_t>(*m_out) : m_in; }
    size_t end() const { return file().size(); }

    // Saving: appends the bytes and gives their offset.
    size_t append(std::span<const uint8_t> bytes);
    // Loading: the `size` bytes at `offset`, when they lie within the file.
    std::optional<std::span<const uint8_t>> at(int64_t offset, int64_t size) const;

    // Where the next record of a list starts: set by a list before each item, and by each record as
    // it closes (its end field, or just past it).
    size_t next() const { return m_next; }
    // Loading: the next record is read at `position`.
    void seek(size_t position) { m_next = position; }

private:
    friend class Record;
    std::vector<uint8_t>* m_out = nullptr;
    std::span<const uint8_t> m_in;
    size_t m_next = 0;
};

// A fixed-layout record; its fields are named by their offset, as the layout tables give them.
class Record {
public:
    // For records that carry no size field: loading takes their nominal size.
    static constexpr size_t kNoSizeField = SIZE_MAX;

    // Saving: appends `size` bytes (a copy of `initial` where given, zeros after it) at the end of
    // the file and sets the size field at `sizeField` to `size`. Loading: the record where the
    // serializer stands (the start of the file, of a nested block, or the list's next item): its first min(stored size, size) bytes, the rest taken
    // as 0; not ok() when those bytes are not all in the file.
    Record(Serializer& serializer, size_t size, size_t sizeField = 0, std::span<const uint8_t> initial = {});
    // Saving: the finished record is written at its position.
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    Serializer& serializer() { return m_serializer; }
    bool saving() const { return m_serializer.saving(); }
    bool ok() const { return m_ok; }
    size_t position() const { return m_position; }
    // The record's bytes, as read or as filled in so far.
    std::span<const uint8_t> bytes() const { return m_bytes; }

    void i32(size_t at, int32_t& value);
    void u32(size_t at, uint32_t& value);
    void byte(size_t at, uint8_t& value);
    // A 0/1 byte, or a 0/1 integer; any value but 0 reads as set.
    void byteFlag(size_t at, bool& value);
    void flag(size_t at, bool& value);
    // An IEEE 754 double; a stored NaN or infinity reads as 0.
    void f64(size_t at, double& value);
    // A field that is written with a fixed value and not read.
    void constant(size_t at, uint32_t value);

    // The position just past everything written since this record began; on loading it is where
    // the next record of the list starts.
    void endMark(size_t at);
    // {offset, length with the terminating zero} of a text appended now; an empty text is {0, 0}
    // unless `evenEmpty`. Loading gives the text before its first zero, empty when absent.
    void text(size_t at, std::string& value, bool evenEmpty = false);
    // {offset, size} of whatever `body` appends; loading runs `body` with the serializer standing at
    // the offset, and not at all when the block is absent.
    void nested(size_t at, const std::function<void()>& body);
    // {offset, size in bytes} of a block appended now; {0, 0} when empty.
    void blob(size_t at, std::vector<uint8_t>& value);
    // {offset, size} of a block the caller appended before (saving: `offset` says where); loading
    // gives its bytes and offset.
    void placedBlob(size_t at, std::vector<uint8_t>& value, uint32_t& offset);
    // {offset, size} of 32-bit words, the size counted in units of `unitBytes` (1: bytes, 4: words,
    // 16: four-word entries). Loading fills `values` from the start (the rest stays as it was), or
    // resizes the vector to what is stored, at most `limit` words.
    void words(size_t at, std::span<int32_t> values, size_t unitBytes);
    void words(size_t at, std::vector<int32_t>& values, size_t limit, size_t unitBytes);
    // A string table: each set string's bytes, its zero and one more zero, then {offset, stored
    // length} per entry ({0, 0} for a string that is not set); the field is {table offset, size}.
    // Loading replaces every entry: set where the stored entry is.
    void stringTable(size_t at, std::vector<std::optional<std::string>>& strings);

    // {offset, count} of records that follow one another; `item` describes one and gives false
    // when its record was not whole. Loading stops at such a record, at `limit`, and where the next
    // record would not start after the one before.
    template <typename T, typename Sync>
    void list(size_t at, std::vector<T>& items, size_t limit, Sync&& item) {
        uint32_t offset = uint32_t(m_serializer.end()), count = uint32_t(items.size());
        u32(at, offset);
        u32(at + 4, count);
        if (saving()) {
            for (T& each : items) item(m_serializer, each);
            return;
        }
        items.clear();
        size_t position = offset, previousEnd = 0;
        for (uint32_t i = 0; i < count && i < limit && offset != 0; ++i) {
            if (i > 0 && position < previousEnd) break;
            m_serializer.m_next = position;
            T each{};
            if (!item(m_serializer, each)) break;
            items.push_back(std::move(each));
            previousEnd = position + 1;
            position = m_serializer.m_next;
        }
    }

private:
    void put(size_t at, uint64_t value, size_t size);
    uint64_t get(size_t at, size_t size) const;
    void open(size_t position, size_t size, size_t sizeField);

    Serializer& m_serializer;
    size_t m_position = 0;
    std::vector<uint8_t> m_bytes;
    bool m_ok = true;
    std::optional<size_t> m_endField;
    uint32_t m_endValue = 0;
};

}  // namespace qeli::saved
