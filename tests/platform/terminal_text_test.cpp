// Text from scripts and archives on the terminal: control bytes are written as escapes, so a name or
// a box text cannot move the cursor, recolour or retitle the player's terminal.
#include <gtest/gtest.h>

#include "files/archive_writer.h"
#include "platform/terminal_text.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_tool.h"

namespace qeli::platform {
namespace {

TEST(TerminalText, ControlBytesAreEscapedAndTextIsKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain 日本語 text\\path", "plain 日本語 text\\path"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"line\nnext\ttab\r", "line\\nnext\\ttab\\x0d"},
        {std::string("nul\0bel\x07 del\x7f", 13), "nul\\x00bel\\x07 del\\x7f"},
        {"csi \xC2\x9B" "31m nbsp \xC2\xA0", "csi \\u009b31m nbsp \xC2\xA0"},
        {"bad \xFF\xFE lone \x9B trail \xE6\x97", "bad \\xff\\xfe lone \\x9b trail \\xe6\\x97"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapeForTerminal(text), shown);
}

class ArchiveListTest : public testing::EngineTest {};

TEST_F(ArchiveListTest, NamesAreEscapedWhenListed) {
    testing::writeFile("evil.qlc", files::buildArchive({{"a\x1b]0;owned\x07.txt", testing::bytesOf("1")}}));
    testing::ToolRun listed = testing::runTool("archive list evil.qlc");
    ASSERT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.output.find(" a\\x1b]0;owned\\x07.txt\n"), std::string::npos) << listed.output;
    EXPECT_EQ(listed.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace qeli::platform
