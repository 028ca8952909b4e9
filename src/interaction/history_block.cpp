/*
 * Serializes the history ring to a save block and reads it back. One template, syncRecord, fixes
 * the field order of a character record. It runs either with a writer that appends little-endian
 * 32-bit words or with a reader that pulls them from a ByteReader, so both directions stay in
 * step. Each page is written as a record count, then the records, then a length-prefixed,
 * zero-terminated voice-name string.
 */
#include "interaction/history_block.h"

#include <cstring>
#include <string>

#include "files/byte_reader.h"

namespace qeli::interaction {

namespace {

struct BlockWriter {
    std::vector<uint8_t>& out;
    void i32(int32_t value) {
        // Little-endian: the value 0x01020304 is written as the bytes 04 03 02 01.
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }
    void pair(std::array<uint8_t, 2>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
};

struct BlockReader {
    files::ByteReader& in;
    void i32(int32_t& value) { value = in.i32(); }
    void pair(std::array<uint8_t, 2>& bytes) {
        bytes[0] = in.u8();
        bytes[1] = in.u8();
    }
};

// The one description of a character record's 28 bytes, for both directions.
template <typename Io>
void syncRecord(Io& io, CharacterRecord& r) {
    io.i32(r.window);
    io.i32(r.kind);
    io.i32(r.x);
    io.i32(r.y);
    io.pair(r.character);
    // Two padding bytes follow the character: four words, two byte pairs and two more words make
    // up the 28 bytes.
    std::array<uint8_t, 2> unused{};
    io.pair(unused);
    io.i32(r.fontOrCell);
    io.i32(r.colour);
}

files::Result<HistoryPage> readPage(files::ByteReader& in) {
    HistoryPage page;
    const int32_t count = in.i32();
    // Checked in 64 bits before resizing, so a negative or oversized count is refused instead of
    // allocated; for example, a count of 3 needs 84 bytes remaining.
    if (count < 0 || uint64_t(count) * kCharacterRecordSize > in.remaining())
        return files::refuse("history: a page's character records run past the end of the block");
    page.characters.resize(size_t(count));
    BlockReader reader{in};
    for (CharacterRecord& record : page.characters) syncRecord(reader, record);
    const int32_t length = in.i32();
    if (length < 0 || uint64_t(length) > in.remaining())
        return files::refuse("history: a page's voice names run past the end of the block");
    std::span<const uint8_t> names = in.bytes(uint32_t(length));
    // The names end at their zero byte; a length of 0 means no voice.
    page.voiceNames.assign(names.begin(), names.end());
    // strlen cuts the string at its first zero byte, which drops the terminator and anything after
    // it.
    page.voiceNames.resize(std::strlen(page.voiceNames.c_str()));
    // A short read, such as a missing length word, shows up only through failed(), so it is
    // checked once the page is complete.
    if (in.failed()) return files::refuse("history: the block ends inside a page");
    return page;
}

}  // namespace

void writeHistoryBlock(const HistoryRing& ring, std::vector<uint8_t>& out) {
    BlockWriter writer{out};
    for (size_t i = 0; i < ring.pageCount(); ++i) {
        const HistoryPage& page = ring.page(i);
        writer.i32(int32_t(page.characters.size()));
        // The record is taken by value because syncRecord needs a non-const reference while the
        // page is const.
        for (CharacterRecord record : page.characters) syncRecord(writer, record);
        if (page.voiceNames.empty()) {
            writer.i32(0);
            continue;
        }
        // The length counts the zero byte: names of 3 characters are written with a length of 4.
        writer.i32(int32_t(page.voiceNames.size() + 1));
        out.insert(out.end(), page.voiceNames.begin(), page.voiceNames.end());
        out.push_back(0);
    }
}

files::Result<HistoryRing> readHistoryBlock(std::span<const uint8_t> block) {
    files::ByteReader in(block);
    HistoryRing ring;
    // Pages are read until the block is used up; an empty block gives an empty ring.
    while (in.remaining() > 0) {
        files::Result<HistoryPage> page = readPage(in);
        if (!page) return page.refusal();
        // Adding the pages in order lets the ring drop its oldest pages the same way live
        // recording would.
        ring.add(std::move(*page));
    }
    return ring;
}

}  // namespace qeli::interaction
