/*
 * Drives the tool's archive subcommand through runTool or a shell. It packs a folder, lists and
 * extracts it, and checks both the files on disk and what the engine's reader EngineTest::files
 * returns for each Shift-JIS name. The extract tests use archives built in memory by buildArchive.
 * Their entry names try to climb out of the output folder, land on the archive or on the standard
 * error file, or meet links, folders and over-long names. Refused entries must leave the disk as
 * it was while the rest are still written, and the run exits with 1. runToolLoggingTo and linesOf
 * capture standard error so each message can be compared exactly; exit code 2 marks wrong usage.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "files/archive_writer.h"
#include "files/program_data.h"
#include "support/run_tool.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::files {
namespace {

namespace fs = std::filesystem;
using testing::readFileText;
using testing::sjis;
using testing::runTool;
using testing::ToolRun;
using testing::writeFile;

class ArchiveToolTest : public testing::EngineTest {};

TEST_F(ArchiveToolTest, PackListAndExtractRoundTripJapaneseNames) {
    // The PNG bytes are built with an explicit length so the NUL inside them is kept, and the
    // listing shows their size as 7; empty.txt checks that a file of zero bytes packs, lists and
    // extracts.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"start.qls", "script"},
        {"システム/黒.png", std::string("\x89PNG\0\r\n", 7)},
        {"表示/声.ogg", "OggS"},  // 表 ends in a backslash byte in Shift-JIS
        {"empty.txt", ""},
    };
    for (const auto& [name, bytes] : files) writeFile("in/" + name, bytes);

    // Packs the folder in into data01.qlc in the working directory, and every later step reads
    // that archive.
    ASSERT_EQ(runTool("archive pack in data01.qlc").exitCode, 0);
    ToolRun listed = runTool("archive list data01.qlc");
    ASSERT_EQ(listed.exitCode, 0);
    // Each listing line holds the size right-aligned in ten characters, a space, and the stored
    // name, whose folders are separated by a backslash although they were packed from '/' paths.
    EXPECT_NE(listed.output.find("         7 システム\\黒.png\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("         0 empty.txt\n"), std::string::npos);

    ASSERT_EQ(runTool("archive extract data01.qlc out").exitCode, 0);
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(readFileText("out/" + name), bytes) << name;
        // The engine reads every packed file back byte for byte by its Shift-JIS name.
        std::string gameName = sjis(name);
        // The engine looks names up in their stored form, so the path is turned into Shift-JIS and
        // its slashes into backslashes before reading.
        std::replace(gameName.begin(), gameName.end(), '/', '\\');
        auto data = EngineTest::files.read(gameName);
        ASSERT_TRUE(data) << name;
        EXPECT_EQ(std::string(data->text()), bytes) << name;
    }
    fs::remove_all("in");
    EXPECT_FALSE(EngineTest::files.read("missing"));
}

TEST_F(ArchiveToolTest, ExtractRefusesNamesOutsideTheOutputFolder) {
    auto bytes = [](std::string_view s) { return testing::bytesOf(s); };
    // Each name but ok\fine.txt would resolve outside the target folder: by a parent step, a
    // leading separator, a drive prefix or a climb out of a subfolder.
    writeFile("evil.qlc", buildArchive({{"..\\escaped.txt", bytes("1")},
                                        {"\\abs.txt", bytes("2")},
                                        {"C:\\drive.txt", bytes("3")},
                                        {"sub\\..\\..\\up.txt", bytes("4")},
                                        // A lead byte before '/' is no character; '/' must stay no separator.
                                        {"\x81/../..\\lead.txt", bytes("6")},
                                        {"ok\\fine.txt", bytes("5")}}));
    fs::create_directory("out");
    // Only out exists, not out/inner; fine.txt still ends up inside out/inner, and the run exits
    // with 1 because the other entries were refused.
    EXPECT_EQ(runTool("archive extract evil.qlc out/inner").exitCode, 1);
    EXPECT_EQ(readFileText("out/inner/ok/fine.txt"), "5");
    EXPECT_FALSE(fs::exists("out/escaped.txt"));
    EXPECT_FALSE(fs::exists("out/up.txt"));
    EXPECT_FALSE(fs::exists("lead.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    size_t written = 0;
    // Counting every regular file under out shows that no refused entry was written there under
    // some other name either.
    for (const auto& entry : fs::recursive_directory_iterator("out"))
        written += entry.is_regular_file();
    EXPECT_EQ(written, 1u);
}

// Runs the tool with its standard error going to `errors` (which may lie in the output folder).
int runToolLoggingTo(const std::string& arguments, const std::string& errors) {
    // The shell sets up the 2> redirection before the tool starts, so the tool's standard error is
    // that very file; a run ended by a signal gives -1.
    int status = std::system((std::string(QELI_TOOL) + " " + arguments + " 2>" + errors).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits on newlines and drops them; a last line without a newline still counts, and empty text
// gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ArchiveToolTest, ExtractNeverWritesOverFilesItHasOpen) {
    std::string big(100000, 'b');
    // The letters cycle from a to z, so a truncated or shifted copy of big.bin would not compare
    // equal.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    // Seen from the current folder used as the target below, the first two entries name the
    // archive itself and the file that standard error goes to.
    auto archive = buildArchive({{"data.qlc", testing::bytesOf("small")},
                                 {"errors.txt", testing::bytesOf("replaced")},
                                 {"big.bin", testing::bytesOf(big)}});
    writeFile("data.qlc", archive);

    EXPECT_EQ(runToolLoggingTo("archive extract data.qlc .", "errors.txt"), 1);
    EXPECT_EQ(readFileText("data.qlc"), std::string(archive.begin(), archive.end()));
    EXPECT_EQ(readFileText("big.bin"), big) << "later entries are read whole";
    auto errors = linesOf(readFileText("errors.txt"));
    // There is one line for each refused entry and none for big.bin, which is written normally.
    ASSERT_EQ(errors.size(), 2u) << readFileText("errors.txt");
    EXPECT_EQ(errors[0], "qeli-tool: refused data.qlc: it would overwrite the archive being read (data.qlc)");
    EXPECT_EQ(errors[1], "qeli-tool: refused errors.txt: it would overwrite standard error");

    // Another name of the archive is the same file.
    fs::create_directory("out");
    // out/data.qlc is a second name of the archive, so extracting into out would rewrite the
    // archive through it unless the tool compares the files themselves rather than their names.
    fs::create_hard_link("data.qlc", "out/data.qlc");
    EXPECT_EQ(runToolLoggingTo("archive extract data.qlc out data.qlc", "errors.txt"), 1);
    EXPECT_EQ(readFileText("data.qlc"), std::string(archive.begin(), archive.end()));
}

TEST_F(ArchiveToolTest, ExtractWritesThroughNoLinkAndOverNothingButPlainFiles) {
    writeFile("victim.txt", "keep");
    writeFile("elsewhere/placeholder", "");
    writeFile("out/plain.txt", "old contents");
    fs::create_symlink("../victim.txt", "out/link.txt");
    fs::create_directory_symlink("../elsewhere", "out/linked");
    fs::create_hard_link("victim.txt", "out/hard.txt");
    fs::create_directories("out/folder");
    auto bytes = [](std::string_view s) { return testing::bytesOf(s); };
    // There is one entry per obstacle set up above, plus one whose last name component is 300
    // bytes long.
    writeFile("in.qlc", buildArchive({{"link.txt", bytes("1")},
                                      {"linked\\x.txt", bytes("2")},
                                      {"hard.txt", bytes("3")},
                                      {"folder", bytes("4")},
                                      {"plain.txt", bytes("new")},
                                      {"a\\" + std::string(300, 'x'), bytes("5")}}));

    EXPECT_EQ(runToolLoggingTo("archive extract in.qlc out", "errors.txt"), 1);
    EXPECT_EQ(readFileText("victim.txt"), "keep");
    EXPECT_FALSE(fs::exists("elsewhere/x.txt"));
    EXPECT_EQ(readFileText("out/plain.txt"), "new") << "a plain file of our own is replaced";
    // The messages come in entry order. The last one is a write failure carrying the system's
    // error text rather than a refusal, and plain.txt gets no line because replacing a plain file
    // is allowed.
    const std::vector<std::string> expected = {
        "qeli-tool: refused link.txt: a symbolic link is in its way (not followed)",
        "qeli-tool: refused linked\\x.txt: a symbolic link is in its way (not followed)",
        "qeli-tool: refused hard.txt: the file in its place has other names (hard links) that would change too",
        "qeli-tool: refused folder: something other than a plain file is in its place",
        "qeli-tool: cannot write a\\" + std::string(300, 'x') + ": File name too long",
    };
    EXPECT_EQ(linesOf(readFileText("errors.txt")), expected);
}

TEST_F(ArchiveToolTest, ReportsWrongUsage) {
    // Missing arguments are usage errors with 2, while a file that cannot be read is a failure
    // with 1.
    EXPECT_EQ(runTool("").exitCode, 2);
    EXPECT_EQ(runTool("archive").exitCode, 2);
    EXPECT_EQ(runTool("archive list missing.qlc").exitCode, 1);
}

}  // namespace
}  // namespace qeli::files
