// qeli-tool script: compile gives the tables the engine compiles, check prints every message with its
// line on standard output, disasm lists compiled (also scrambled) files.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "script/script_loader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_tool.h"
#include "support/script_runner.h"

namespace qeli::testing {
namespace {

class ScriptToolTest : public EngineTest {};

TEST_F(ScriptToolTest, CompiledFileLoadsAsTheEngineCompilesTheSource) {
    const std::string source = "\xEF\xBB\xBF" "String[1] = \"日本語\" start If (Flag[1] < 3) { ScriptJump(start) }\n";
    writeFile("game.txt", source);
    // Compiles game.txt into game.qls beside it, with the data area scrambled.
    ToolRun run = runTool("script compile game.txt --scramble");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto file = platform::readWholeFile("game.qls");
    ASSERT_TRUE(file);
    // Byte 6 of the compiled file marks the scramble.
    EXPECT_EQ((*file)[6], 1);
    auto loaded = script::parseCompiledScript(*file);
    ASSERT_TRUE(loaded);

    script::ScriptRecord& record = script::loadScript(*context, "game.txt");
    // The tool's code must equal what the engine builds when it loads the source; the engine's
    // data area holds one byte more at its end, and every byte before that matches the file.
    EXPECT_EQ(loaded->code, record.code);
    EXPECT_EQ(loaded->data.size() + 1, record.data.size());
    EXPECT_TRUE(std::equal(loaded->data.begin(), loaded->data.end(), record.data.begin()));

    // Disassembly undoes the scramble, so the label, the command name and the string read back as
    // written.
    ToolRun listing = runTool("script disasm game.qls");
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_NE(listing.output.find("data area scrambled"), std::string::npos);
    EXPECT_NE(listing.output.find("start:"), std::string::npos);
    EXPECT_NE(listing.output.find("ScriptJump(start)"), std::string::npos);
    EXPECT_NE(listing.output.find("\"日本語\""), std::string::npos);

    // The source under another spelling or name is still the source.
    std::filesystem::create_hard_link("game.txt", "alias.qls");
    // Naming the source as the output, whether through a ./ path or a hard link, is a usage error
    // with 2, and the source keeps its bytes.
    EXPECT_EQ(runTool("script compile game.txt -o ./game.txt").exitCode, 2);
    EXPECT_EQ(runTool("script compile game.txt -o alias.qls").exitCode, 2);
    EXPECT_EQ(readFileText("game.txt"), source);
}

bool hasLine(const std::string& output, const std::string& line) {
    // A line matches only as a whole, at the start of the output or after a newline, and always
    // followed by a newline.
    return output.starts_with(line + "\n") || output.find("\n" + line + "\n") != std::string::npos;
}

TEST_F(ScriptToolTest, CheckPrintsEveryProblemAtItsPlaceInOneRun) {
    struct Case {
        std::string source;
        const char* options;
        int exitCode;
        std::vector<std::string> lines;
    };
    // The same misspelt source is checked twice: its warning alone leaves exit code 0, and
    // --strict turns it into 1, whereas the UTF-8 note case keeps 0 even under --strict.
    const std::string typo = "Flag[1] = 1\n  GrapicLoad(1, \"bg.png\")\n";
    const std::string bothReadings = "String[1] = \"\xE4\xB8\x96\xE7\x95\x8C\"\n";  // 世界 in UTF-8
    const Case cases[] = {
        // Four kinds of error, each found by a check of its own.
        {"Flag[1] = \"a\nIf (Flag[1] == 2) { }\nFlag [2] = 1\n\x81\x40" "Flag[3] = 1\n", "", 1,
         {"game.txt:1:11: error: a string opened here is not closed on its line", "     1 | Flag[1] = \"a",
          "game.txt:2:13: error: operator '=' followed by '=': a comparison takes a single '='",
          "game.txt:3:6: error: '[' must follow Flag, GlobalFlag, String or GlobalString directly",
          "game.txt:4:1: error: full-width space outside a string", "     4 | \xE3\x80\x80" "Flag[3] = 1",
          "checked game.txt: 4 errors, 0 warnings"}},
        {"Flag[1] = (1\nFlag[2] = 2\n", "", 1, {"game.txt:1:1: error: 1 more '(' than ')' from this line on"}},
        // A misspelt command is a warning: the engine passes over it.
        {typo, "", 0,
         {"game.txt:2:3: warning: 'GrapicLoad' is not a command (did you mean GraphicLoad?)",
          "checked game.txt: 0 errors, 1 warning"}},
        {typo, "--strict", 1, {"game.txt:2:3: warning: 'GrapicLoad' is not a command (did you mean GraphicLoad?)"}},
        {"Flag[1] = 1\nScriptJump(nowhere)\n", "", 0, {"game.txt:2:1: warning: label 'nowhere' is not defined in this file"}},
        {"Flag[1] = 1\nGamePart_PlayMusic(\"chart\")\nWait(1) Case2()\n", "", 0,
         {"game.txt:2:1: warning: GamePart_PlayMusic is not implemented yet: the engine passes over it",
          "game.txt:3:9: warning: Case2 is not implemented yet: the engine passes over it"}},
        // UTF-8 without a byte-order mark: read as UTF-8 when it is no Shift-JIS, said in a note.
        {"String[1] = \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\"\n", "--strict", 0,
         {"game.txt:1:14: note: read as UTF-8: the text is UTF-8 and not Shift-JIS",
          "     1 | String[1] = \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\""}},
        {bothReadings, "", 0,
         {"game.txt:1:14: warning: read as Shift-JIS, though the text is UTF-8 as well: save it with a byte-order mark "
          "to have it read as UTF-8"}},
        {bothReadings, "--strict", 1, {}},
    };
    for (const Case& c : cases) {
        // Each case overwrites game.txt, so every message carries the same file name.
        writeFile("game.txt", c.source);
        ToolRun run = runTool(std::string("script check ") + c.options + " game.txt");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.source << "\n" << run.output;
        for (const std::string& line : c.lines) EXPECT_TRUE(hasLine(run.output, line)) << line << "\nin:\n" << run.output;
    }
    // A source that cannot be read is a failure with 1, not a usage error.
    EXPECT_EQ(runTool("script check missing.txt").exitCode, 1);
}

}  // namespace
}  // namespace qeli::testing
