/*
 * Checks the save-slot file layout: a header of offset and size pairs pointing at the comment,
 * index text, title, thumbnail, engine state, history and embedded save blocks. One syncSlotFile
 * call both writes and reads; a Serializer over a vector writes and one over a span reads, so the
 * same sync functions serve both directions. syncProbe is a small record with a value, a text and
 * a list, used to show how a Record places fields at fixed offsets and where a list stops once its
 * data is not sound. Appending a comment and the slot file names are covered too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "saved/serializer.h"
#include "saved/slot_file.h"

namespace qeli::saved {
namespace {

int32_t get32(std::span<const uint8_t> bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A small engine state stand-in: a record with a value, a text and a list of records after it.
struct Probe {
    int32_t value = 0;
    std::string name;
    std::vector<int32_t> items;
};

// A 24-byte record: the value at 4, the text at 8 and the list at 16, with its count at 20 and a
// cap of 100 items; each item is a 12-byte record with its end mark at 4 and its value at 8.
void syncProbe(Serializer& s, Probe& probe) {
    Record r(s, 24);
    r.i32(4, probe.value);
    r.text(8, probe.name);
    r.list(16, probe.items, 100, [](Serializer& inner, int32_t& each) {
        Record item(inner, 12);
        item.endMark(4);
        item.i32(8, each);
        // item.ok() goes back to list after each item.
        return item.ok();
    });
}

TEST(SlotFile, RoundTripsEveryBlockInTheLayoutOrder) {
    // A three-byte thumbnail, a two-byte history and a one-byte embedded save.
    SlotFile slot{"comment", "index", "title", {'B', 'M', 1}, {7, 7}, {9}};
    Probe probe{42, "probe", {}};
    std::vector<uint8_t> bytes;
    Serializer out(bytes);
    syncSlotFile(out, slot, [&](Serializer& s) { syncProbe(s, probe); });

    EXPECT_EQ(std::memcmp(bytes.data(), "Qeli  \0\0", 8), 0);
    // Header size 72 at offset 8, right after the eight-byte tag.
    EXPECT_EQ(get32(bytes, 8), 72);
    // Comment, index text, title, thumbnail, engine state, history, embedded save follow one another.
    size_t fields[] = {16, 24, 64, 48, 32, 40, 56};
    size_t expected = 72;
    for (size_t field : fields) {
        EXPECT_EQ(get32(bytes, field), int32_t(expected)) << field;
        expected += size_t(get32(bytes, field + 4));
    }
    EXPECT_EQ(expected, bytes.size());
    // Seven letters plus the terminating zero.
    EXPECT_EQ(get32(bytes, 20), 8);  // the comment with its zero

    EXPECT_FALSE(slotFileRefusal(bytes));
    SlotFile read;
    Probe readProbe;
    // Over a span the Serializer reads, and the same sync calls fill read and readProbe.
    Serializer in{std::span<const uint8_t>(bytes)};
    syncSlotFile(in, read, [&](Serializer& s) { syncProbe(s, readProbe); });
    EXPECT_EQ(read.comment, "comment");
    EXPECT_EQ(read.indexText, "index");
    EXPECT_EQ(read.title, "title");
    EXPECT_EQ(read.thumbnail, slot.thumbnail);
    EXPECT_EQ(read.history, slot.history);
    EXPECT_EQ(read.embeddedSave, slot.embeddedSave);
    EXPECT_EQ(readProbe.value, 42);
    EXPECT_EQ(readProbe.name, "probe");
}

TEST(SlotFile, AbsentBlocksAndAShortHeaderReadAsEmpty) {
    SlotFile slot{"", "", "t", {}, {}, {}};
    std::vector<uint8_t> bytes;
    Serializer out(bytes);
    syncSlotFile(out, slot, [](Serializer&) {});
    // Absent blocks have offset 0: index text, history, thumbnail and embedded save.
    for (size_t field : {24, 40, 48, 56}) EXPECT_EQ(get32(bytes, field), 0) << field;
    EXPECT_EQ(get32(bytes, 20), 1);  // an empty comment is still its zero byte

    // A header that claims 20 bytes leaves every later field 0: no title, no engine state.
    bytes[8] = 20;
    bool engineStateRead = false;
    SlotFile read;
    Serializer in{std::span<const uint8_t>(bytes)};
    // The engine-state callback must not run when its offset field lies beyond the header.
    syncSlotFile(in, read, [&](Serializer&) { engineStateRead = true; });
    EXPECT_EQ(read.comment, "");
    EXPECT_EQ(read.title, "");
    EXPECT_FALSE(engineStateRead);
}

TEST(SlotFile, ListsStopAtRecordsOutsideTheFileOrGoingBack) {
    Probe probe{1, "", {10, 20, 30}};
    std::vector<uint8_t> bytes;
    Serializer out(bytes);
    syncProbe(out, probe);
    // A 24-byte record followed by three 12-byte items at 24, 36 and 48.
    ASSERT_EQ(bytes.size(), 24u + 3 * 12);

    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        std::vector<int32_t> items;
    } cases[] = {
        {"whole", 0, 24, {10, 20, 30}},
        {"a count past the records", 20, 1000, {10, 20, 30}},
        {"the second record's end points back at the first", 36 + 4, 24, {10, 20}},
        {"the first record's end lies outside the file", 24 + 4, 0x7fffffff, {10}},
        {"the list's offset lies outside the file", 16, 5000, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        Probe read;
        Serializer in{std::span<const uint8_t>(damaged)};
        syncProbe(in, read);
        EXPECT_EQ(read.items, c.items) << c.what;
    }
}

TEST(SlotFile, AppendingACommentNeedsTheTag) {
    SlotFile slot{"old", "", "t", {}, {}, {}};
    std::vector<uint8_t> bytes;
    Serializer out(bytes);
    syncSlotFile(out, slot, [](Serializer&) {});
    // appendComment rewrites bytes in place and reports the outcome through ok().
    ASSERT_TRUE(appendComment(bytes, "new").ok());
    SlotFile read;
    Serializer in{std::span<const uint8_t>(bytes)};
    syncSlotFile(in, read, [](Serializer&) {});
    EXPECT_EQ(read.comment, "new");

    std::vector<uint8_t> foreign(100, 'x');
    std::vector<uint8_t> before = foreign;
    // Without the tag the bytes stay exactly as they were, and the file is refused.
    EXPECT_FALSE(appendComment(foreign, "new").ok());
    EXPECT_EQ(foreign, before);
    EXPECT_TRUE(slotFileRefusal(foreign));
}

TEST(SlotFile, Names) {
    // Slot numbers are three zero-padded digits, placed after the folder prefix as given.
    EXPECT_EQ(slotFileName("save/", 7), "save/savedata.007");
    EXPECT_EQ(slotFileName("", 999), "savedata.999");
    // The side save uses --- instead of a number, and a prefix ending in a backslash is kept as it
    // is.
    EXPECT_EQ(sideSaveFileName("s\\"), "s\\savedata.---");
}

}  // namespace
}  // namespace qeli::saved
