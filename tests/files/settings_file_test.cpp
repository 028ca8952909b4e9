/*
 * Tests how readSettingsFile fills the fixture's settings from a file named default.ini. With no
 * such file the call returns false and the defaults stay. A copy inside a data02.qlc archive is
 * preferred to a loose file with the same name. A save folder that does not exist is asked about
 * in a message box and is created only when the answer is Ok.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/settings_file.h"
#include "files/archive_writer.h"
#include "files/archives.h"
#include "platform/message_box.h"
#include "support/engine_fixture.h"

namespace qeli::files {
namespace {

class SettingsFile : public testing::EngineTest {
protected:
    // The stream is a temporary, so it is closed at the end of the statement and the text is on
    // disk before the next line of the test reads it.
    void writeText(const std::string& name, const std::string& text) { std::ofstream(folder.file(name)) << text; }
};

TEST_F(SettingsFile, MissingFileKeepsEveryDefault) {
    // A false result still leaves settings usable: the default width of 640 and the default margin
    // of 30 are checked right after it.
    EXPECT_FALSE(files::readSettingsFile(files, settings));
    EXPECT_EQ(settings.baseWidth, 640);
    EXPECT_EQ(settings.historyRowsMargin, 30);
}

TEST_F(SettingsFile, AnArchivedFileComesBeforeTheLooseOne) {
    writeText("default.ini", "WindowSize=1024,768\n");
    std::string archived = "WindowSize=800,600\n";
    auto archive = files::buildArchive({{"default.ini", std::vector<uint8_t>(archived.begin(), archived.end())}});
    std::ofstream(folder.file("data02.qlc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    // The reset comes after both files are written and before the read, so the expected 800x600
    // comes from the archive and not from the loose 1024x768.
    files.reset();
    EXPECT_TRUE(files::readSettingsFile(files, settings));
    EXPECT_EQ(settings.baseWidth, 800);
    EXPECT_EQ(settings.baseHeight, 600);
}

TEST_F(SettingsFile, AMissingSaveFolderIsCreatedWhenThePlayerAgrees) {
    writeText("default.ini", "SaveDataDirectory=saves\\slot\n");
    EXPECT_TRUE(files::readSettingsFile(files, settings));
    // The value read has a backslash added at its end.
    EXPECT_EQ(settings.saveFolder, "saves\\slot\\");
    // shownMessageBoxes keeps every box shown so far, so its size grows across the reads in this
    // test.
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.caption, "確認");
    EXPECT_EQ(boxes[0].request.text, "saves\\slot\\が存在しません。フォルダを作成しますか？");
    EXPECT_FALSE(std::filesystem::exists(folder.file("saves")));  // the headless answer is Cancel

    // The queued Ok answers the box that the next read shows, and that read creates the nested
    // folder.
    platform::queueMessageBoxAnswer(platform::BoxAnswer::Ok);
    EXPECT_TRUE(files::readSettingsFile(files, settings));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("saves/slot")));
    // The folder now exists, so no third box appears and the count stays at the two from the first
    // and second reads.
    EXPECT_TRUE(files::readSettingsFile(files, settings));
    EXPECT_EQ(platform::shownMessageBoxes().size(), 2u);  // an existing folder asks nothing
}

}  // namespace
}  // namespace qeli::files
