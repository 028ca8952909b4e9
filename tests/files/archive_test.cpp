/*
 * Checks the archive layer that files.read searches before any loose file. Archives named
 * data01.qlc to data05.qlc are built with buildArchive and written into the fixture's working
 * folder. Names are looked up with ASCII case folded. Damaged entries, or damaged whole archives,
 * yield nothing. The second half gives readArchiveIndex a valid two-entry archive with one field
 * overwritten at a time and checks which names survive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "files/archive_index.h"
#include "files/archive_writer.h"
#include "files/archives.h"
#include "files/program_data.h"
#include "files/read_only_file.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::files {
namespace {

using testing::bytesOf;
using testing::sjis;
using testing::writeFile;

using Members = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

class ArchiveTest : public testing::EngineTest {
protected:
    // Replaces the archive file whole with buildArchive's bytes for the given members, in their
    // given order.
    void pack(const std::string& archive, const Members& members) { writeFile(archive, buildArchive(members)); }
    std::string readText(std::string_view name) {
        auto data = files.read(name);
        return data ? std::string(data->text()) : "<none>";
    }
};

TEST_F(ArchiveTest, SearchesTheArchivesInTheirFixedOrder) {
    // Each archive holds "which" naming itself, and one name only it holds.
    for (const char* archive : {"data01.qlc", "data02.qlc", "data03.qlc", "data04.qlc", "data05.qlc"})
        pack(archive, {{"which", bytesOf(archive)}, {std::string("only-") + archive, bytesOf(archive)}});
    // With all five present, "which" comes from data04.qlc. After data04 is removed it comes from
    // data01, then from data02: the order starts 04, 01, 02.
    EXPECT_EQ(readText("which"), "data04.qlc");
    for (const char* archive : {"data01.qlc", "data02.qlc", "data03.qlc", "data04.qlc", "data05.qlc"})
        EXPECT_EQ(readText(std::string("only-") + archive), archive);

    std::filesystem::remove("data04.qlc");
    // reset is called after each removal so that the next read sees the folder as it now is.
    files.reset();
    EXPECT_EQ(readText("which"), "data01.qlc");
    std::filesystem::remove("data01.qlc");
    files.reset();
    EXPECT_EQ(readText("which"), "data02.qlc") << "a missing data01.qlc must not hide the others";
}

// The lookup ignores the case of ASCII letters in every part of the name, including the folder
// part before the backslash.
TEST_F(ArchiveTest, FoldsOnlyAsciiLetters) {
    pack("data01.qlc", {{"system\\black.png", bytesOf("black")},
                        {sjis("ａ.txt"), bytesOf("full-width a")},
                        {sjis("ア.txt"), bytesOf("a")}});
    EXPECT_EQ(readText("SYSTEM\\Black.PNG"), "black");
    EXPECT_EQ(readText(sjis("ａ.txt")), "full-width a");
    EXPECT_EQ(readText(sjis("Ａ.txt")), "<none>") << "full-width letters keep their case";
    // ア is 83 41 and ヂ is 83 61: only a trail byte tells them apart, and it is never folded.
    EXPECT_EQ(readText(sjis("ヂ.txt")), "<none>");
    // ".TXT" matches ".txt" because those bytes are ASCII letters, while the double-byte character
    // before them must match exactly.
    EXPECT_EQ(readText(sjis("ア.TXT")), "a");
}

// "Start.qls" and "start.qls" fold to one name, and the entry earlier in the index is returned.
// Read data carries a zero byte just past size(), even for an empty entry, so data()[size()] can
// be read.
TEST_F(ArchiveTest, FirstEntryOfAnArchiveWinsAndDataEndsWithAZero) {
    pack("data01.qlc", {{"Start.qls", bytesOf("first")}, {"start.qls", bytesOf("second")}, {"empty", {}}});
    auto data = files.read("START.QLS");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "first");
    EXPECT_EQ(data->data()[data->size()], 0);
    auto empty = files.read("empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_EQ(empty->data()[0], 0);
    // inArchives folds case like read does and is true for a zero-length entry.
    EXPECT_TRUE(files.inArchives("EMPTY"));
    EXPECT_FALSE(files.inArchives("missing"));
}

// A name held by an archive is read from it even when a loose file of that name exists; a name in
// no archive falls back to the folder.
TEST_F(ArchiveTest, ArchiveComesBeforeTheLooseFile) {
    pack("data02.qlc", {{"default.ini", bytesOf("from archive")}});
    writeFile("default.ini", "from disk");
    writeFile("loose.txt", "only on disk");
    EXPECT_EQ(readText("default.ini"), "from archive");
    EXPECT_EQ(readText("loose.txt"), "only on disk");
}

// Whether the entry's range is still inside the file is checked when the entry is read, not only
// when the index was read. A cut-short entry gives nothing, and files.read then falls back to the
// loose file.
TEST_F(ArchiveTest, DataCutShortIsNeverHandedOver) {
    // Larger than a read buffer, so that the entry is read from the file, not from what was buffered.
    pack("data01.qlc", {{"a.txt", std::vector<uint8_t>(100000, 'a')}});
    ReadOnlyFile file;
    ASSERT_TRUE(file.open("data01.qlc", false));
    // The index is read while the file is whole and kept, so after the cut to 500 bytes its entry
    // still claims 100000 bytes.
    ArchiveIndex index = readArchiveIndex(file);
    ASSERT_EQ(index.entries().size(), 1u);
    EXPECT_EQ(readText("a.txt"), std::string(100000, 'a'));

    // The archive shrinks after its index was read: the entry's data is no longer all there.
    std::filesystem::resize_file("data01.qlc", 500);
    EXPECT_FALSE(readArchiveEntry(file, index.entries()[0]));
    EXPECT_EQ(readText("a.txt"), "<none>");
    writeFile("a.txt", "loose");
    EXPECT_EQ(readText("a.txt"), "loose") << "as when the archive cannot be opened, the loose file is read";
}

// The archive's own file name is matched without case too, so DATA01.QLC is taken as data01.qlc.
TEST_F(ArchiveTest, ArchiveFileNamesIgnoreLetterCase) {
    writeFile("DATA01.QLC", buildArchive({{"a", bytesOf("upper-case archive")}}));
    EXPECT_EQ(readText("a"), "upper-case archive");
}

// The index of 2000 entries is first needed by both threads at once. "F1999" and "f1999" fold to
// one name, and both threads must get its data.
TEST_F(ArchiveTest, TwoThreadsLoadingTheIndexAgreeAndCrashNothing) {
    Members members;
    for (int i = 0; i < 2000; ++i) members.push_back({"f" + std::to_string(i), bytesOf(std::to_string(i))});
    pack("data03.qlc", members);
    std::string seen[2];
    std::thread other([&] { seen[0] = readText("F1999"); });
    seen[1] = readText("f1999");
    other.join();
    EXPECT_EQ(seen[0], "1999");
    EXPECT_EQ(seen[1], "1999");
}

// ---- The index reader over hostile bytes ----

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    // Stores value little-endian: its lowest byte at `at`, its highest at at + 3.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A valid archive of "good" and "bad" (in that order); offsets of the "bad" index entry's fields.
struct Sample {
    // "good" is listed first, so its index entry precedes the one for "bad".
    std::vector<uint8_t> bytes = buildArchive({{"good", bytesOf("G")}, {"bad", bytesOf("B")}});
    // Header bytes 16 to 19 hold the index offset, little-endian; the cases overwrite bytes 20 to
    // 23 as the index size.
    size_t indexOffset() const { return bytes[16] | bytes[17] << 8 | bytes[18] << 16 | bytes[19] << 24; }
    // Within this entry the cases treat +0 as the name offset, +4 as the name length, +8 as the
    // data offset and +12 as the data size.
    size_t badEntry() const { return indexOffset() + kArchiveIndexEntrySize; }
};

std::vector<std::string> namesIn(std::span<const uint8_t> archive) {
    std::vector<std::string> names;
    ArchiveIndex index = readArchiveIndex(archive);
    for (const auto& entry : index.entries()) names.push_back(entry.name);
    return names;
}

// Damage to one field of the "bad" entry drops only that entry, while damage to the header or a
// truncated file drops every entry. Example: an index size of 2 * 20 - 1 = 39 holds one whole
// entry, so "good" is kept and the 19 bytes left over are ignored.
TEST(ArchiveIndexTest, SkipsBrokenEntriesAndArchives) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        void (*breakIt)(Sample&);
        Names expected;
    };
    const Case cases[] = {
        {"intact", [](Sample&) {}, Names{"good", "bad"}},
        {"name length 0", [](Sample& s) { putU32(s.bytes, s.badEntry() + 4, 0); }, Names{"good"}},
        {"name length of gigabytes", [](Sample& s) { putU32(s.bytes, s.badEntry() + 4, 0xFFFFFFF0); }, Names{"good"}},
        {"name without its zero", [](Sample& s) { putU32(s.bytes, s.badEntry() + 4, 3); }, Names{"good"}},
        {"name offset past the end", [](Sample& s) { putU32(s.bytes, s.badEntry(), 0xFFFFFFFF); }, Names{"good"}},
        {"data past the end", [](Sample& s) { putU32(s.bytes, s.badEntry() + 12, 1000); }, Names{"good"}},
        {"data offset wrapping", [](Sample& s) { putU32(s.bytes, s.badEntry() + 8, 0xFFFFFFFF); }, Names{"good"}},
        {"index size not a multiple of 20",
         [](Sample& s) { putU32(s.bytes, 20, 2 * kArchiveIndexEntrySize - 1); }, Names{"good"}},
        {"index offset past the end", [](Sample& s) { putU32(s.bytes, 16, 0x7FFFFFFF); }, Names{}},
        {"index size past the end", [](Sample& s) { putU32(s.bytes, 20, 0xFFFFFFFF); }, Names{}},
        {"truncated in the index", [](Sample& s) { s.bytes.resize(s.bytes.size() - 5); }, Names{}},
        {"truncated in the header", [](Sample& s) { s.bytes.resize(10); }, Names{}},
    };
    // Each case breaks a fresh Sample, so damage never carries over into the next case.
    for (const auto& c : cases) {
        Sample sample;
        c.breakIt(sample);
        EXPECT_EQ(namesIn(sample.bytes), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace qeli::files
