// What every qeli-tool command shares: help at each level on standard output, no option-looking word
// taken for a file name, a line saying what was done, and a failure code when nothing was.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_tool.h"

namespace qeli::testing {
namespace {

namespace fs = std::filesystem;

// Empty fixture over EngineTest; each test runs the tool through runTool and checks its exit code,
// its output and the files left in the current folder.
class ToolConventionsTest : public EngineTest {};

// Each case pairs a command line ending in a help flag with a piece of the usage line that must
// appear in standard output.
TEST_F(ToolConventionsTest, HelpAtEveryLevelPrintsUsageAndSucceeds) {
    struct Case {
        const char* words;
        const char* usage;
    };
    const Case cases[] = {
        {"--help", "qeli-tool COMMAND"},
        {"-h", "qeli-tool COMMAND"},
        {"archive --help", "qeli-tool archive extract ARCHIVE"},
        {"archive list --help", "qeli-tool archive list ARCHIVE"},
        {"archive extract a.qlc out --help", "qeli-tool archive extract"},
        {"archive pack --help", "qeli-tool archive pack INPUT_DIR"},
        {"script --help", "qeli-tool script disasm"},
        {"script compile --help", "qeli-tool script compile SOURCE"},
        {"script check --help", "qeli-tool script check"},
        {"script disasm --help", "qeli-tool script disasm FILE"},
        {"script commands --help", "qeli-tool script commands"},
        {"graphic --help", "qeli-tool graphic unpack"},
        {"graphic info --help", "qeli-tool graphic info FILE"},
        {"graphic unpack --help", "qeli-tool graphic unpack"},
        {"graphic pack --help", "qeli-tool graphic pack OUT.qlg"},
        {"save --help", "qeli-tool save info"},
        {"save info --help", "qeli-tool save info FILE"},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(c.words);
        EXPECT_EQ(run.exitCode, 0) << c.words;
        // The usage text only has to occur somewhere in the output; the command line and the whole
        // output are printed when it does not.
        EXPECT_NE(run.output.find(c.usage), std::string::npos) << c.words << "\n" << run.output;
    }
    // The current folder must still be empty after all the help calls, so asking for help never
    // creates a file, even in the case with an archive path and an output folder.
    EXPECT_TRUE(fs::is_empty(".")) << "help wrote a file";
}

// Exit code 2 means wrong usage; each command line has an unknown option or a value option with no
// value after it, as in `script compile in/a.txt -o`.
TEST_F(ToolConventionsTest, OptionLookingWordsAreNeverFileNames) {
    writeFile("in/a.txt", "a");
    for (const char* words : {"graphic pack --frobnicate", "archive pack in --x", "archive list -v",
                              "script compile -q", "script check --nope", "save info --raw",
                              "graphic unpack x.qlg --into", "script compile in/a.txt -o"}) {
        EXPECT_EQ(runTool(words).exitCode, 2) << words;
    }
    // An empty command line, an unknown command, a sub-command with no verb and an unknown verb
    // are all wrong usage too.
    EXPECT_EQ(runTool("").exitCode, 2);
    EXPECT_EQ(runTool("frobnicate").exitCode, 2);
    EXPECT_EQ(runTool("archive").exitCode, 2);
    EXPECT_EQ(runTool("archive unpack x").exitCode, 2);
    // Checks that no file or folder whose name starts with '-' was created anywhere below the
    // current folder.
    for (const auto& entry : fs::recursive_directory_iterator("."))
        EXPECT_NE(entry.path().filename().string()[0], '-') << entry.path();
}

// The input folder holds two files, start.txt and sub/b.txt, so pack reports 2 files.
TEST_F(ToolConventionsTest, CommandsSayWhatTheyDidAndFailWhenTheyDidNothing) {
    writeFile("in/start.txt", "Flag[1] = 1\n");
    writeFile("in/sub/b.txt", "b");
    ToolRun packed = runTool("archive pack in data01.qlc");
    EXPECT_EQ(packed.exitCode, 0);
    EXPECT_EQ(packed.output, "packed 2 files into data01.qlc\n");

    ToolRun extracted = runTool("archive extract data01.qlc out");
    EXPECT_EQ(extracted.exitCode, 0);
    EXPECT_EQ(extracted.output, "extracted 2 files to out\n");
    // One name is found and one is not: the found file is still written, the summary uses the
    // singular "file", and the missing name alone makes the exit code 1.
    ToolRun partly = runTool("archive extract data01.qlc out2 start.txt nothere.txt");
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_EQ(partly.output, "extracted 1 file to out2\n");
    EXPECT_EQ(readFileText("out2/start.txt"), "Flag[1] = 1\n");

    // 200 bytes of plain text have no readable index entry, so both list and extract treat the
    // file as no archive and exit with 1.
    writeFile("plain.txt", std::string(200, 'x'));
    EXPECT_EQ(runTool("archive list plain.txt").exitCode, 1);
    EXPECT_EQ(runTool("archive extract plain.txt out3").exitCode, 1);
    fs::create_directory("empty");
    // Packing an empty folder fails and must not leave an empty archive behind.
    EXPECT_EQ(runTool("archive pack empty nothing.qlc").exitCode, 1);
    EXPECT_FALSE(fs::exists("nothing.qlc"));

    ToolRun compiled = runTool("script compile in/start.txt -o start.qls");
    EXPECT_EQ(compiled.exitCode, 0);
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the message.
    EXPECT_EQ(compiled.output.rfind("compiled in/start.txt to start.qls", 0), 0u) << compiled.output;
}

}  // namespace
}  // namespace qeli::testing
