/*
 * Checks how System.dat and Already.dat are read from and written to files in the engine fixture's
 * scratch folder. A write before any read attempt reports success but creates nothing, and files
 * found damaged, foreign or read-only are never replaced: writes report success, the bytes stay,
 * and a SystemFile Kept box is shown once per file. A successful replacing write leaves no backup
 * name behind, and the next read settles temporary and backup files left by a killed write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/engine_settings.h"
#include "saved/preferences.h"
#include "files/system_file.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "saved/already_data_format.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "saved/system_data_file.h"
#include "saved/system_data_format.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::saved {
namespace {

int32_t get32At(const std::vector<uint8_t>& bytes, size_t at) {
    if (bytes.size() < at + 4) return 0;
    // Little-endian read that gives 0 when fewer than four bytes remain, so a missing or short
    // file compares unequal instead of reading past the end.
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24);
}

class SystemFiles : public testing::EngineTest {};

TEST_F(SystemFiles, WritesAreRefusedUntilTheFileWasRead) {
    // Before any read, the write reports success but creates nothing.
    EXPECT_TRUE(writeSystemData(settings, preferences, system));
    EXPECT_FALSE(std::filesystem::exists(folder.file("System.dat")));
    EXPECT_FALSE(readSystemData(settings, preferences, system));  // a first start: no file yet
    // Once a read has been tried, even with no file found, the write creates System.dat, with no
    // backup since there was nothing to keep.
    EXPECT_TRUE(writeSystemData(settings, preferences, system));
    EXPECT_TRUE(std::filesystem::exists(folder.file("System.dat")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("System.dat.bak")));
}

TEST_F(SystemFiles, WhatOneRunKeepsTheNextRunReads) {
    // The setting uses a backslash separator and resolves to the save subfolder of the scratch
    // folder.
    settings.saveFolder = "save\\";
    std::filesystem::create_directory(folder.file("save"));
    readSystemData(settings, preferences, system);
    system.globalFlags[42] = 7;
    system.globalStrings[5] = "five";
    system.protagonist = "\x82\xA0";
    preferences.playTimeSeconds = 100;
    // Play time counts from this reference in virtual time; the two sleeps add 3.5 s.
    preferences.playTimeReferenceMs = platform::nowMs();
    platform::sleepMs(2500);
    ASSERT_TRUE(writeSystemData(settings, preferences, system));
    platform::sleepMs(1000);
    ASSERT_TRUE(writeSystemData(settings, preferences, system));  // no double counting between writes

    files::EngineSettings nextSettings;
    saved::Preferences nextPreferences;
    auto next = std::make_unique<SystemData>();
    ASSERT_TRUE(readSystemData(nextSettings, nextPreferences, *next) == false);  // wrong folder: nothing there
    nextSettings.saveFolder = "save\\";
    ASSERT_TRUE(readSystemData(nextSettings, nextPreferences, *next));
    EXPECT_EQ(next->globalFlags[42], 7);
    EXPECT_EQ(next->globalStrings[5], "five");
    EXPECT_EQ(next->protagonist, "\x82\xA0");
    // 100 s plus 3.5 s of play, in whole seconds, is 103.
    EXPECT_EQ(nextPreferences.playTimeSeconds, 103);
}

TEST_F(SystemFiles, AlreadyDataIsWrittenOnlyWhenThereIsSomethingToKeep) {
    // An empty record writes nothing and still reports success.
    EXPECT_TRUE(writeAlreadyData(settings, readText));
    EXPECT_FALSE(std::filesystem::exists(folder.file("Already.dat")));
    readText.flagsFor("start.qls", 12)[3] = 1;
    ASSERT_TRUE(writeAlreadyData(settings, readText));
    ReadTextRecord next;
    ASSERT_TRUE(readAlreadyData(settings, next));
    // The lookup ignores case, so START.QLS finds start.qls.
    EXPECT_EQ(next.find("START.QLS", 12)[3], 1);
    // The first read filled next, so this one is refused.
    EXPECT_FALSE(readAlreadyData(settings, next));  // only into an empty record
}

TEST_F(SystemFiles, AForeignAlreadyDatIsNeverReplaced) {
    FILE* f = std::fopen(folder.file("Already.dat").c_str(), "wb");
    std::fputs("not a read-text record at all", f);
    std::fclose(f);
    // The text is not a read-text record, so the read fails, and from then on the file is kept.
    EXPECT_FALSE(readAlreadyData(settings, readText));
    readText.flagsFor("start.qls", 4)[0] = 1;
    // The write reports success, yet the foreign bytes stay as they were.
    EXPECT_TRUE(writeAlreadyData(settings, readText));
    auto bytes = platform::readWholeFile(folder.file("Already.dat"));
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "not a read-text record at all");
}

namespace fs = std::filesystem;

// A missing file reads as no bytes, which never equals a whole encoding.
std::vector<uint8_t> fileBytes(const std::string& path) { return platform::readWholeFile(path).value_or(std::vector<uint8_t>{}); }

size_t keptFileBoxes() {
    size_t n = 0;
    // The same caption is used for System.dat and Already.dat, so the count covers both files.
    for (const auto& box : platform::shownMessageBoxes()) n += box.request.caption == "SystemFile Kept";
    return n;
}

// Flag 7 carries the marker so versions can be told apart by their bytes.
std::vector<uint8_t> wholeSystemData(int32_t marker) {
    saved::Preferences state;
    auto data = std::make_unique<SystemData>();
    data->globalFlags[7] = marker;
    data->globalStrings[2] = "kept";
    data->protagonist = "name";
    return encodeSystemData(state, *data, 60);
}

std::vector<uint8_t> wholeAlreadyData() {
    ReadTextRecord record;
    record.flagsFor("start.qls", 8)[2] = 1;
    record.flagsFor("b.qls", 3)[0] = 1;
    return encodeAlreadyData(record);
}

// The damage a player meets: a zeroed header field, a cut, noise, a text file, an empty file.
std::vector<std::pair<std::string, std::vector<uint8_t>>> damagedVersions(const std::vector<uint8_t>& whole) {
    std::vector<uint8_t> zeroHeaderSize = whole;
    std::fill_n(zeroHeaderSize.begin() + 16, 4, 0);
    std::vector<uint8_t> noise(whole.size());
    uint32_t seed = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    // Six damaged forms: a zeroed header size at 16, seven bytes cut off, one zero byte added,
    // same-length noise, a short text and an empty file.
    return {{"header size 0", zeroHeaderSize},
            {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 7)},
            {"one byte more", [&] { auto v = whole; v.push_back(0); return v; }()},
            {"noise", noise},
            {"text", testing::bytesOf("GlobalFlag = 1\r\n")},
            {"empty", {}}};
}

TEST_F(SystemFiles, DamagedSystemDataIsKeptAndNeverWritten) {
    for (auto& [what, bytes] : damagedVersions(wholeSystemData(5))) {
        testing::writeFile(folder.file("System.dat"), bytes);
        platform::clearShownMessageBoxes();
        files::EngineSettings noSettings;
        saved::Preferences state;
        // Fresh settings, preferences and data for each form, so only what this read does shows.
        auto data = std::make_unique<SystemData>();
        EXPECT_FALSE(readSystemData(noSettings, state, *data)) << what;
        EXPECT_EQ(data->globalFlags[7], 0) << what;
        EXPECT_EQ(state.textSpeed, 30) << what;  // the defaults stand
        data->globalFlags[7] = 9;
        EXPECT_TRUE(writeSystemData(noSettings, state, *data)) << what;
        // Two writes, yet the file is unchanged and one box is shown for both.
        EXPECT_TRUE(writeSystemData(noSettings, state, *data)) << what;
        EXPECT_EQ(fileBytes(folder.file("System.dat")), bytes) << what;
        EXPECT_EQ(keptFileBoxes(), 1u) << what;
        // Every form counts as damage, even one extra byte, while the whole encoding does not.
        EXPECT_TRUE(systemDataDamage(bytes)) << what;
    }
    EXPECT_FALSE(systemDataDamage(wholeSystemData(5)));
}

TEST_F(SystemFiles, DamagedAlreadyDataIsKeptAndNeverWritten) {
    const std::vector<uint8_t> whole = wholeAlreadyData();
    std::vector<uint8_t> entryOutside = whole;
    entryOutside[whole.size() - 4] = 0xF0;  // the last entry's data offset
    auto cases = damagedVersions(whole);
    // Besides the shared forms: the tag intact but cut to 40 bytes, and an entry whose data lies
    // outside the file.
    cases.emplace_back("tag intact, cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
    cases.emplace_back("entry outside", entryOutside);
    for (auto& [what, bytes] : cases) {
        testing::writeFile(folder.file("Already.dat"), bytes);
        platform::clearShownMessageBoxes();
        ReadTextRecord record;
        EXPECT_FALSE(readAlreadyData(settings, record)) << what;
        record.flagsFor("start.qls", 8)[5] = 1;
        EXPECT_TRUE(writeAlreadyData(settings, record)) << what;
        EXPECT_EQ(fileBytes(folder.file("Already.dat")), bytes) << what;
        EXPECT_EQ(keptFileBoxes(), 1u) << what;
    }
}

// Superuser or not, a file without write permission is the player's decision: it is read, never
// replaced, and the run says so once.
TEST_F(SystemFiles, ReadOnlyFilesAreReadButNotReplaced) {
    const std::vector<uint8_t> systemBytes = wholeSystemData(5), alreadyBytes = wholeAlreadyData();
    testing::writeFile(folder.file("System.dat"), systemBytes);
    testing::writeFile(folder.file("Already.dat"), alreadyBytes);
    for (const char* name : {"System.dat", "Already.dat"})
        fs::permissions(folder.file(name), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(readSystemData(settings, preferences, system));
    ASSERT_TRUE(readAlreadyData(settings, readText));
    EXPECT_EQ(system.globalFlags[7], 5);
    EXPECT_NE(readText.find("b.qls", 3), nullptr);
    system.globalFlags[7] = 6;
    readText.flagsFor("new.qls", 2)[0] = 1;
    // Both writes report success, yet neither file changes, no backup appears and the permissions
    // stay.
    EXPECT_TRUE(writeSystemData(settings, preferences, system));
    EXPECT_TRUE(writeAlreadyData(settings, readText));
    EXPECT_EQ(fileBytes(folder.file("System.dat")), systemBytes);
    EXPECT_EQ(fileBytes(folder.file("Already.dat")), alreadyBytes);
    EXPECT_EQ(fs::status(folder.file("System.dat")).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(folder.file("System.dat.bak")));
    // One SystemFile Kept box for each of the two files.
    EXPECT_EQ(keptFileBoxes(), 2u);
}

TEST_F(SystemFiles, AReplacedFileKeepsItsPermissions) {
    testing::writeFile(folder.file("System.dat"), wholeSystemData(5));
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(folder.file("System.dat"), mode);
    ASSERT_TRUE(readSystemData(settings, preferences, system));
    system.globalFlags[7] = 6;
    ASSERT_TRUE(writeSystemData(settings, preferences, system));
    EXPECT_EQ(fs::status(folder.file("System.dat")).permissions(), mode);
    // GlobalFlag[7] lies at 116 + 7 × 4 = 144, and the replaced file holds the new value 6 there.
    EXPECT_EQ(get32At(fileBytes(folder.file("System.dat")), 116 + 7 * 4), 6);
}

// While a write runs the backup name is a second link to the old file, not a copy; a write that
// fails leaves it, as a failed write always left the backup.
TEST_F(SystemFiles, TheBackupNameIsALinkToTheOldFile) {
    const std::vector<uint8_t> old = wholeSystemData(5);
    testing::writeFile(folder.file("System.dat"), old);
    settings.continueWithoutWriting = true;  // no retry prompts
    ASSERT_TRUE(readSystemData(settings, preferences, system));
    // A folder under the temporary file's name makes the write fail.
    fs::create_directory(folder.file("System.dat.tmp"));  // the write cannot make its temporary file
    EXPECT_FALSE(writeSystemData(settings, preferences, system));
    // The failed write leaves System.dat.bak as a second name for System.dat, hence the count of 2
    // and the unchanged bytes.
    EXPECT_EQ(fs::hard_link_count(folder.file("System.dat")), 2u);
    EXPECT_TRUE(fs::equivalent(folder.file("System.dat"), folder.file("System.dat.bak")));
    EXPECT_EQ(fileBytes(folder.file("System.dat")), old);
    fs::remove(folder.file("System.dat.tmp"));
    system.globalFlags[7] = 6;
    EXPECT_TRUE(writeSystemData(settings, preferences, system));
    // A successful write removes the backup name, leaving a single link.
    EXPECT_FALSE(fs::exists(folder.file("System.dat.bak")));
    EXPECT_EQ(fs::hard_link_count(folder.file("System.dat")), 1u);
}

TEST_F(SystemFiles, LeftoversOfAKilledWriteAreSettledAtTheNextStart) {
    const std::vector<uint8_t> older = wholeSystemData(1), newer = wholeSystemData(2);
    // The first 5000 bytes of a whole file, which counts as torn.
    const std::vector<uint8_t> torn(newer.begin(), newer.begin() + 5000);
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> main, temporary, backup;
        std::optional<std::vector<uint8_t>> mainAfter, backupAfter;
    };
    // Main, temporary and backup as found, then what main and backup must be after the read; the
    // temporary is always gone. With a whole main, the backup goes. With no main, a whole
    // temporary wins, then a whole backup. A torn temporary is dropped. A damaged main keeps its
    // backup even beside a whole temporary. With nothing whole, the torn backup stays.
    const Case cases[] = {
        {"killed while writing", older, torn, older, older, std::nullopt},
        {"killed after the rename", newer, std::nullopt, older, newer, std::nullopt},
        {"an old version's partial copy", older, std::nullopt, torn, older, std::nullopt},
        {"file gone, whole temporary", std::nullopt, newer, older, newer, std::nullopt},
        {"file gone, whole backup", std::nullopt, torn, older, older, std::nullopt},
        {"file gone, nothing whole", std::nullopt, torn, torn, std::nullopt, torn},
        {"damaged file keeps its backup", torn, newer, older, torn, older},
    };
    for (const Case& c : cases) {
        // All three names are cleared, so each row starts from its own files alone.
        for (const char* name : {"System.dat", "System.dat.tmp", "System.dat.bak"}) fs::remove(folder.file(name));
        if (c.main) testing::writeFile(folder.file("System.dat"), *c.main);
        if (c.temporary) testing::writeFile(folder.file("System.dat.tmp"), *c.temporary);
        if (c.backup) testing::writeFile(folder.file("System.dat.bak"), *c.backup);
        files::EngineSettings noSettings;
        saved::Preferences state;
        auto data = std::make_unique<SystemData>();
        // The read's result is not checked; only what it leaves on disk matters here.
        readSystemData(noSettings, state, *data);
        EXPECT_FALSE(fs::exists(folder.file("System.dat.tmp"))) << c.what;
        EXPECT_EQ(fs::exists(folder.file("System.dat")), c.mainAfter.has_value()) << c.what;
        if (c.mainAfter) {
            EXPECT_EQ(fileBytes(folder.file("System.dat")), *c.mainAfter) << c.what;
        }
        EXPECT_EQ(fs::exists(folder.file("System.dat.bak")), c.backupAfter.has_value()) << c.what;
        if (c.backupAfter) {
            EXPECT_EQ(fileBytes(folder.file("System.dat.bak")), *c.backupAfter) << c.what;
        }
    }

    // Only a whole temporary Already.dat, with no main file beside it.
    testing::writeFile(folder.file("Already.dat.tmp"), wholeAlreadyData());
    ASSERT_TRUE(readAlreadyData(settings, readText));  // the whole temporary file was the newest record
    EXPECT_FALSE(fs::exists(folder.file("Already.dat.tmp")));
    EXPECT_NE(readText.find("b.qls", 3), nullptr);
}

}  // namespace
}  // namespace qeli::saved
