// The save slot layout read and written byte for byte: a slot built by hand from the layout tables
// (header, texts, thumbnail, engine state block with Flag and String tables, a sound, a layer with a
// sprite, a frame with script data and temporaries, names) reads and writes back unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "app/engine_state_block.h"
#include "saved/slot_file.h"

namespace qeli::app {
namespace {

// A file built by hand: values set at offsets, texts and blocks appended at the end.
struct Bytes {
    // Grows only through zeros, put and text; set writes into bytes that already exist.
    std::vector<uint8_t> b;
    size_t size() const { return b.size(); }
    // Appends n zero bytes and returns where they begin, so a record can be reserved first and its
    // fields filled in after its trailing data has been appended.
    size_t zeros(size_t n) {
        size_t at = b.size();
        b.resize(at + n, 0);
        return at;
    }
    // Little-endian: set(8, 72) writes 48 00 00 00, and -1 writes four FF bytes; at + 4 must not
    // exceed the size.
    void set(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    }
    size_t put(int32_t v) {
        size_t at = zeros(4);
        set(at, v);
        return at;
    }
    // The text and `zeros` terminating zero bytes; gives its offset.
    size_t text(const std::string& t, size_t terminators = 1) {
        // With terminators 0 the bytes go in raw, as for the thumbnail.
        size_t at = b.size();
        b.insert(b.end(), t.begin(), t.end());
        zeros(terminators);
        return at;
    }
    // Points the {offset, length} pair at `field` to a text appended now.
    void textAt(size_t field, const std::string& t) {
        set(field, int32_t(text(t)));
        set(field + 4, int32_t(t.size() + 1));
    }
};

// e is the start of a zeroed 348-byte block whose first word is its own size; fields no assertion
// names still get values that the byte-for-byte write-back must keep.
void engineHeaderFields(Bytes& f, size_t e) {
    f.set(e + 0, 348);
    f.set(e + 8, 10);
    f.set(e + 12, 3);   // CD track
    f.set(e + 16, 1);   // loops
    f.set(e + 52, 1);   // save enabled
    f.set(e + 68, 2);
    f.set(e + 72, -1);
    for (size_t i = 0; i < 10; ++i) f.set(e + 104 + 4 * i, -1);
    // Choice-mode value 5 is read into choiceMode[4] and value 3 into choiceMode[2], so the values
    // are numbered from 1.
    f.set(e + 160, 55);  // choice-mode value 5
    f.set(e + 304, 33);  // choice-mode value 3
    // The timer table starts at e + 200 with four bytes per timer; this word is timers[2].
    f.set(e + 200 + 4 * 2, -1500);
    f.set(e + 264, 420);
    f.b[e + 300] = 1;
    // Read back as nameWindow.
    f.set(e + 344, 12);
}

// A 32-byte record with its size first; the word at r + 4 is set last, to the offset where its
// appended name ends.
void soundRecord(Bytes& f) {
    size_t r = f.zeros(32);
    f.set(r, 32);
    f.set(r + 8, 4);
    f.b[r + 12] = 1;
    f.b[r + 13] = 1;
    f.set(r + 16, int32_t(f.text("bgm.ogg")));
    // 8 is the name's length with its terminator: seven characters and one zero.
    f.set(r + 20, 8);
    f.set(r + 24, 500);
    f.set(r + 4, int32_t(f.size()));
}

void layerRecord(Bytes& f) {
    // A 304-byte layer record followed by its name, a 32-byte cell block and one 120-byte sprite
    // record; the end offset goes to l + 4 last.
    size_t l = f.zeros(304);
    f.set(l, 304);
    f.set(l + 8, 2);
    f.set(l + 12, 1);
    f.set(l + 32, 16);
    f.set(l + 36, -8);
    f.b[l + 40] = 1;
    f.b[l + 43] = 0x5A;  // a reserved byte, kept as read
    f.set(l + 116, 250);
    double zoom = 1.5;
    // The zoom is stored as the raw eight bytes of a double and must read back as exactly 1.5.
    std::memcpy(f.b.data() + l + 168, &zoom, 8);
    f.textAt(l + 92, "bg.bmp");
    size_t cells = f.zeros(32);
    f.b[cells] = 7;
    size_t s = f.zeros(120);
    f.set(s, 120);
    f.set(s + 8, 1);
    f.b[s + 12] = 1;
    f.set(s + 52, 2);
    // The two bytes read as the little-endian character code 0xA082.
    f.b[s + 60] = 0x82;
    f.b[s + 61] = 0xA0;
    // The sprite points at the cell block, whose 32 bytes come back as the sprite's block.
    f.set(s + 112, int32_t(cells));
    f.set(s + 116, 32);
    f.set(l + 108, int32_t(s));
    f.set(l + 112, 1);
    f.set(l + 4, int32_t(f.size()));
}

void frameRecord(Bytes& f) {
    // An 80-byte frame record; each offset field points at words appended after it.
    size_t r = f.zeros(80);
    f.set(r, 80);
    f.textAt(r + 8, "start.qls");
    // The code words 0, 1, 0 follow, counted by the 3 at r + 20.
    f.set(r + 16, int32_t(f.put(0)));
    f.put(1);
    f.put(0);
    f.set(r + 20, 3);
    f.set(r + 24, int32_t(f.put(16)));
    for (int32_t w : {0, 0, 0}) f.put(w);
    // The count here is 1 while the reader is expected to return all four token words.
    f.set(r + 28, 1);
    f.set(r + 32, int32_t(f.put(12345)));
    f.put(0);
    // Eight bytes of data: the two words put just before.
    f.set(r + 36, 8);
    f.set(r + 40, 1);
    f.set(r + 44, 2);
    f.set(r + 52, 1);
    f.set(r + 56, 2);
    // Each temporary takes three words in the table below: the first entry holds 42, the second
    // points at "tx" with length 4, its two letters and two terminators.
    size_t text = f.text("tx", 2);
    size_t table = f.size();
    for (int32_t w : {1, 42, 0, 2, int32_t(text), 4}) f.put(w);
    f.set(r + 64, int32_t(table));
    f.set(r + 68, 2);
    f.set(r + 72, 1);
    f.set(r + 76, 9);
    f.set(r + 4, int32_t(f.size()));
}

// The header is 72 bytes with its own size at offset 8; the engine state block's offset and length
// go to 32 and 36 once everything behind the block is appended.
std::vector<uint8_t> handBuiltSlot() {
    Bytes f;
    f.zeros(72);
    std::memcpy(f.b.data(), "Qeli  ", 6);
    f.set(8, 72);
    f.textAt(16, "hello");
    f.textAt(24, "chapter 1");
    f.textAt(64, "title");
    // The thumbnail's ten bytes have no terminator; its offset is at 48 and its length at 52.
    size_t thumb = f.text("BM-picture", 0);
    f.set(48, int32_t(thumb));
    f.set(52, 10);
    size_t e = f.zeros(348);
    engineHeaderFields(f, e);
    // 262144 bytes hold 65536 four-byte flags; flags[3] sits at +12.
    size_t flags = f.zeros(262144);
    f.set(flags + 4 * 3, 77);
    f.set(e + 20, int32_t(flags));
    f.set(e + 24, 262144);
    // The text for strings[5] is placed before the table; its length 4 counts both terminators.
    size_t ab = f.text("ab", 2);
    // 65536 pairs of offset and length, eight bytes each; strings[4] stays zero and reads back as
    // no string.
    size_t strings = f.zeros(524288);
    f.set(strings + 5 * 8, int32_t(ab));
    f.set(strings + 5 * 8 + 4, 4);
    f.set(e + 272, int32_t(strings));
    f.set(e + 276, 524288);
    // Sounds, layers and frames follow the String table in that order, each given as offset and
    // count; the mutation test relies on these records lying after the table.
    f.set(e + 28, int32_t(f.size()));
    f.set(e + 32, 1);
    soundRecord(f);
    f.set(e + 36, int32_t(f.size()));
    f.set(e + 40, 1);
    layerRecord(f);
    f.set(e + 44, int32_t(f.size()));
    f.set(e + 48, 1);
    frameRecord(f);
    f.textAt(e + 292, "v001.ogg");
    f.textAt(e + 316, "normal.cur");
    f.textAt(e + 324, "select.cur");
    f.set(32, int32_t(e));
    f.set(36, int32_t(f.size() - e));
    return f.b;
}

// Reading and writing both go through syncSlotFile, so one description of the layout serves both
// ways; the Serializer built from a span or a vector decides the direction.
void read(std::span<const uint8_t> bytes, saved::SlotFile& slot, EngineState& state) {
    saved::Serializer in(bytes);
    saved::syncSlotFile(in, slot, [&](saved::Serializer& s) { syncEngineState(s, state); });
}

std::vector<uint8_t> write(saved::SlotFile& slot, EngineState& state) {
    std::vector<uint8_t> bytes;
    saved::Serializer out(bytes);
    saved::syncSlotFile(out, slot, [&](saved::Serializer& s) { syncEngineState(s, state); });
    return bytes;
}

TEST(SlotLayout, AHandBuiltSlotReadsAndWritesBackByteForByte) {
    const std::vector<uint8_t> fixture = handBuiltSlot();
    // A falsy refusal means the slot passes the file checks.
    ASSERT_FALSE(saved::slotFileRefusal(fixture));
    saved::SlotFile slot;
    EngineState state;
    read(fixture, slot, state);

    EXPECT_EQ(slot.comment, "hello");
    EXPECT_EQ(slot.indexText, "chapter 1");
    EXPECT_EQ(slot.title, "title");
    EXPECT_EQ(state.flags[3], 77);
    EXPECT_EQ(state.strings[5], "ab");
    EXPECT_FALSE(state.strings[4]);
    EXPECT_EQ((std::array{state.cdTrack, state.choiceMode[2], state.choiceMode[4], state.timers[2], state.nameWindow}),
              (std::array{3, 33, 55, -1500, 12}));
    ASSERT_EQ(state.sounds.size(), 1u);
    EXPECT_EQ(state.sounds[0].names, "bgm.ogg");
    EXPECT_TRUE(state.sounds[0].playing && state.sounds[0].loop && !state.sounds[0].streaming);
    ASSERT_EQ(state.layers.size(), 1u);
    EXPECT_EQ(state.layers[0].name, "bg.bmp");
    EXPECT_EQ(state.layers[0].zoomX, 1.5);
    ASSERT_EQ(state.layers[0].sprites.size(), 1u);
    EXPECT_EQ(state.layers[0].sprites[0].characterCode, 0xA082);
    EXPECT_EQ(state.layers[0].sprites[0].block.size(), 32u);
    ASSERT_EQ(state.frames.size(), 1u);
    const script::FrameRecord& frame = state.frames[0];
    EXPECT_EQ(frame.scriptName, "start.qls");
    EXPECT_EQ(frame.code, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(frame.tokenWords, (std::vector<int32_t>{16, 0, 0, 0}));
    EXPECT_EQ(frame.data.size(), 8u);
    ASSERT_EQ(frame.temporaries.size(), 2u);
    EXPECT_EQ(frame.temporaries[0].value, 42);
    EXPECT_EQ(frame.temporaries[1].text, "tx");
    EXPECT_EQ((std::array{frame.currentPosition, frame.nextPosition, frame.skipLevel, frame.choiceId}),
              (std::array{1, 2, 2, 9}));
    EXPECT_EQ(state.voiceName, "v001.ogg");
    EXPECT_EQ(state.selectCursor, "select.cur");

    // The write must also keep the reserved byte 0x5A and every field no assertion names.
    EXPECT_EQ(write(slot, state), fixture);
}

// Mutated and cut slots are read as far as they are sound, never outside the file.
TEST(SlotLayout, MutatedSlotsReadWithinTheirBytes) {
    const std::vector<uint8_t> fixture = handBuiltSlot();
    // The bytes that hold offsets and counts: up to the end of the engine state header, and the
    // records after the String table.
    auto at32 = [&](size_t at) { return size_t(fixture[at] | fixture[at + 1] << 8 | fixture[at + 2] << 16); };
    // The mutations skip the bulk of the Flag and String tables, where a changed byte would only
    // change a value.
    const size_t headersEnd = at32(32) + 348, recordsStart = at32(at32(32) + 272) + 524288;
    // A fixed seed keeps the 1000 mutated slots the same on every run.
    std::mt19937 random(19);
    for (int i = 0; i < 1000; ++i) {
        std::vector<uint8_t> bytes = fixture;
        for (int changes = 0; changes < 4; ++changes) {
            size_t at = random() % 2 ? random() % headersEnd : recordsStart + random() % (bytes.size() - recordsStart);
            // A third of the changes write 0xFF, which turns words into large or negative values.
            bytes[at] = uint8_t(random() % 3 == 0 ? 0xFF : random());
        }
        // Every tenth slot is also cut to a random length, possibly zero.
        if (i % 10 == 0) bytes.resize(random() % bytes.size());
        saved::SlotFile slot;
        EngineState state;
        read(bytes, slot, state);
        // Only one frame record fits in the file's bytes, so a read that stays within them yields
        // at most one frame.
        EXPECT_LE(state.frames.size(), 1u);
    }
}

}  // namespace
}  // namespace qeli::app
