// What the compiler produces: token sharing, the code of assignments and calls, block and label
// links, warnings that leave the script compiled, the `.qls` round trip and UTF-8 source text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/message_box.h"
#include "script/compiler.h"
#include "script/qls_file_writer.h"
#include "script/script_loader.h"
#include "script/source_preconversion.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/script_runner.h"

namespace qeli::testing {
namespace {

using script::TokenType;

// Bundles the compiled tables with the compiler's messages. code holds token indexes, or raw
// parameter counts at count positions, and tokens hold offsets into the data bytes.
struct Compiled {
    script::CompiledScript tables;
    std::vector<script::CompilerMessage> messages;

    // This is valid only at token positions: at a parameter-count position the entry is a count,
    // not an index, which is why the layout test below skips those positions.
    const script::Token& tokenAt(size_t position) const { return tables.tokens[static_cast<size_t>(tables.code[position])]; }
    // It reads the name from nameOffset up to the first zero byte in data.
    std::string name(const script::Token& t) const { return reinterpret_cast<const char*>(&tables.data[static_cast<size_t>(t.nameOffset)]); }
    int32_t cell(int32_t offset) const {
        int32_t v;
        // memcpy reads the 4-byte cell without needing the offset to be aligned for int32_t.
        std::memcpy(&v, &tables.data[static_cast<size_t>(offset)], 4);
        return v;
    }
    // It counts tokens of one kind whose name equals text, which shows whether repeated source
    // text shares a single token.
    int count(TokenType type, const std::string& text) const {
        int n = 0;
        for (const auto& t : tables.tokens) n += t.kind() == type && name(t) == text;
        return n;
    }
};

// It expects the compile to succeed. On failure it returns empty tables, so the calling test goes
// on and fails on its own checks instead of crashing.
Compiled compile(const std::string& source) {
    CollectingReporter reporter;
    auto tables = script::compileScriptSource(bytesOf(source), reporter);
    EXPECT_TRUE(tables) << source;
    return {tables.value_or(script::CompiledScript{}), reporter.messages};
}

TEST(CompilerOutputTest, CommandsAndWordsAreSharedBracesAndNumbersAreNot) {
    // Commands ("=", "If") and words ("+") get one shared token however often they appear. Braces
    // and flag elements get a token per use.
    Compiled c = compile("Flag[1] = Flag[2] + 1\nFlag[3] = Flag[2] + 1\nIf (1) { }\nIf (1) { }\n");
    EXPECT_EQ(c.count(TokenType::Command, "="), 1);
    EXPECT_EQ(c.count(TokenType::Command, "If"), 1);
    EXPECT_EQ(c.count(TokenType::Word, "+"), 1);
    EXPECT_EQ(c.count(TokenType::Word, "{"), 2);
    EXPECT_EQ(c.count(TokenType::Word, "}"), 2);
    EXPECT_EQ(c.count(TokenType::FlagElement, "Flag"), 4);
    int constants = 0;
    for (const auto& t : c.tables.tokens) constants += t.kind() == TokenType::IntConstant;
    // The count is 12 with no sharing. The subscripts 1, 2, 3, 2 each come with a hidden cell,
    // then there are two "1" addends and two If conditions.
    EXPECT_EQ(constants, 4 /* subscripts */ + 4 /* their hidden cells */ + 2 /* ones */ + 2 /* If conditions */);
    EXPECT_TRUE(c.messages.empty());
}

TEST(CompilerOutputTest, ACallIntoAVariableStoresThroughAnEmptyAssignment) {
    Compiled c = compile("Flag[1] = Random(5)");
    // The code reads as hidden cell, "=", count 1, subscript 1, which fills the element's index.
    // Then come the element, an "=" with count 0, and Random with count 1 followed by its argument
    // 5. The assignment's target comes before its command.
    const TokenType expected[] = {TokenType::IntConstant, TokenType::Command,     TokenType::IntConstant,
                                  TokenType::IntConstant, TokenType::FlagElement, TokenType::Command,
                                  TokenType::IntConstant, TokenType::Command,     TokenType::IntConstant,
                                  TokenType::IntConstant};
    ASSERT_EQ(c.tables.code.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        if (i == 2 || i == 6 || i == 8) continue;  // parameter counts
        EXPECT_EQ(c.tokenAt(i).kind(), expected[i]) << i;
    }
    EXPECT_EQ(c.tables.code[2], 1);
    EXPECT_EQ(c.tables.code[6], 0);  // the empty `=`: Random's result goes to the element
    EXPECT_EQ(c.name(c.tokenAt(7)), "Random");
    EXPECT_EQ(c.tables.code[8], 1);
    // The element reads its index from the hidden cell that the first `=` fills.
    EXPECT_EQ(c.tokenAt(4).aux, c.tokenAt(0).valueOffset);
    // Random stores straight into the element through the empty "=", so no temporary is needed.
    EXPECT_EQ(c.tables.temporaryCount, 0);
}

TEST(CompilerOutputTest, SubExpressionsAndCallsGoIntoTemporaries) {
    // A sum needs one temporary whether parenthesized or not. "(1 + 2) * sin(3)" needs one for the
    // sum and one for sin's result. Nested calls need one per inner result.
    EXPECT_EQ(compile("Wait((5))").tables.temporaryCount, 0);  // a single value in parentheses is used as it is
    EXPECT_EQ(compile("Wait((2 + 3))").tables.temporaryCount, 1);
    EXPECT_EQ(compile("Wait(2 + 3)").tables.temporaryCount, 1);
    EXPECT_EQ(compile("Flag[1] = (1 + 2) * sin(3)").tables.temporaryCount, 2);
    EXPECT_EQ(compile("Wait(sin(cos(1)))").tables.temporaryCount, 2);
}

TEST(CompilerOutputTest, BlocksLinkToTheirEndOrTheirElseBlock) {
    Compiled c = compile("If (0) { } else { }\nlabel\n");
    // If 1 param(3 words), "{" at 3, "}" at 4, else at 5, "{" at 6, "}" at 7, label at 8.
    ASSERT_EQ(c.tables.code.size(), 9u);
    // The If block's "{" links to the else block's "{" at 6. Its "}" at 4 links back to its own
    // "{" at 3. The else block's "{" at 6 links to its "}" at 7, and the label's cell holds its
    // own position, 8.
    EXPECT_EQ(c.cell(c.tokenAt(3).valueOffset), 6);
    EXPECT_EQ(c.cell(c.tokenAt(4).valueOffset), 3);
    EXPECT_EQ(c.cell(c.tokenAt(6).valueOffset), 7);
    EXPECT_EQ(c.cell(c.tokenAt(8).valueOffset), 8);
    EXPECT_EQ(c.cell(c.tokenAt(5).valueOffset), -1);  // else is not a label
}

TEST(CompilerOutputTest, WarningsLeaveTheScriptCompiled) {
    // There are four warnings: KeyWait with no parameter area, Foo which is no command, a
    // lowercase "if" followed by no block, and the duplicated label L. The jump to a label in
    // x.txt raises none. Lines count from 0.
    Compiled c = compile("KeyWait\nFoo(1, 2)\nif (1) Flag[1] = 1\nL L\nScriptJump(\"x.txt\", elsewhere)\n");
    ASSERT_EQ(c.messages.size(), 4u);
    EXPECT_EQ(c.messages[0].text, "Command Parameter not found (命令に対する引数エリアが見つかりません) \n\nString:[KeyWait]");
    EXPECT_EQ(c.messages[0].line, 0);
    // The excerpt is the original's "%128.128s" field: a shorter text is padded on the left.
    const std::string after = "(1, 2) if (1) Flag[1] = 1 L L ScriptJump(\"x.txt\", elsewhere) ";
    // after is the source that follows Foo, with line ends turned into spaces. It is 61 characters
    // long, so it gets 67 leading spaces to fill the 128-column field.
    EXPECT_EQ(c.messages[1].text, "Command not found (引数エリアに対する命令が見つかりません) \n\nBeforeString:[Foo]\nAfter String:[" +
                                      std::string(128 - after.size(), ' ') + after + "]");
    EXPECT_EQ(c.messages[1].line, 1);
    EXPECT_EQ(c.messages[1].summary, "'Foo' is not a command");
    EXPECT_EQ(c.messages[2].text, "括弧対応エラー");
    EXPECT_EQ(c.messages[2].line, 2);
    EXPECT_EQ(c.messages[3].text, "LABEL repetition (同一ラベルが重複しています) \n\nString:[L]");
    EXPECT_EQ(c.messages[3].line, 3);
    // None of these warnings rejects the script, which is why compile() still got tables.
    for (const auto& m : c.messages) EXPECT_FALSE(m.rejects());
}

TEST(CompilerOutputTest, CommandNotFoundNamesThePlaceTheFieldAndTheLikelyCommand) {
    const std::string longTail = "(" + std::string(200, '1') + ")";
    // The summary suggests a command that differs only in case or in two swapped letters. Unlike
    // the line, the column counts from 1, so the two leading spaces put graphicload at column 3.
    Compiled c = compile("Flag[1] = 1\n  graphicload(1, \"bg.png\")\nWiat" + longTail + "\n");
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0].summary, "'graphicload' is not a command (did you mean GraphicLoad?)");
    EXPECT_EQ(c.messages[0].line, 1);
    EXPECT_EQ(c.messages[0].column, 3);
    EXPECT_EQ(c.messages[1].summary, "'Wiat' is not a command (did you mean Wait?)");
    // The 202-character tail is cut to its first 128 characters in the After String field.
    EXPECT_NE(c.messages[1].text.find("After String:[" + longTail.substr(0, 128) + "]"), std::string::npos);
}

TEST(CompilerOutputTest, NumbersAreCLiteralsWrappedTo32Bits) {
    // 010 is octal 8 and 0xFF000000 becomes a negative int32_t. 4294967297, which is 2^32 + 1,
    // wraps to 1. The code holds Wait, its count and the six values, 8 entries in all.
    Compiled c = compile("Wait(0x10, 010, -5, +7, 0xFF000000, 4294967297)");
    const int32_t expected[] = {16, 8, -5, 7, static_cast<int32_t>(0xFF000000u), 1};
    ASSERT_EQ(c.tables.code.size(), 8u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(c.cell(c.tokenAt(2 + i).valueOffset), expected[i]) << i;
}

TEST(CompilerOutputTest, CompiledFilesLoadToTheSameTables) {
    Compiled c = compile("String[1] = \"text\" If (Flag[1] = 2) { ScriptJump(end) } end\n");
    // The tables must survive writing and parsing both with and without scrambling, and byte 6 of
    // the file holds the flag.
    for (bool scramble : {false, true}) {
        auto file = script::writeCompiledScript(c.tables, {.scrambleFlag = static_cast<uint16_t>(scramble ? 1 : 0)});
        EXPECT_EQ(file[6], scramble ? 1 : 0);
        auto loaded = script::parseCompiledScript(file);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->code, c.tables.code);
        EXPECT_EQ(loaded->data, c.tables.data);
        EXPECT_EQ(loaded->temporaryCount, c.tables.temporaryCount);
        ASSERT_EQ(loaded->tokens.size(), c.tables.tokens.size());
        // memcmp compares every byte of each Token, padding included.
        for (size_t i = 0; i < c.tables.tokens.size(); ++i)
            EXPECT_EQ(std::memcmp(&loaded->tokens[i], &c.tables.tokens[i], sizeof(script::Token)), 0);
    }
}

class SourceLoadingTest : public EngineTest {
protected:
    // Binding the script commands lets runScriptText execute them.
    SourceLoadingTest() { bindScriptCommands(table); }
};

TEST_F(SourceLoadingTest, Utf8SourceWithAByteOrderMarkIsConverted) {
    // The byte-order mark makes the source be converted before compiling, so the stored strings
    // hold the converted bytes. The non-ASCII name is still recognized and assigns
    // system.protagonist.
    runScriptText(*context, "\xEF\xBB\xBFString[1] = \"あ\" + 主人公\n主人公 = \"名前\"\n");
    EXPECT_EQ(*context->strings[1], "\x82\xA0");
    EXPECT_EQ(*system.protagonist, "\x96\xBC\x91\x4F");
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

TEST_F(SourceLoadingTest, RejectedSourceLeavesAnEmptyScriptAndSaysSo) {
    // A character with no Shift-JIS form fails conversion. The record is left with no code, and
    // two boxes follow: the character error, counting lines from 0, then the convert error naming
    // the file.
    writeFile("bad.txt", "\xEF\xBB\xBF" "Flag[1] = 1\nString[1] = \"\xF0\x9F\x98\x80\"\n");
    script::ScriptRecord& record = script::loadScript(*context, "bad.txt");
    EXPECT_EQ(record.codeLength(), 0);
    auto boxes = platform::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.caption, "Qeli Compiler Error");
    EXPECT_EQ(boxes[0].request.text,
              "Character Code Error（Shift-JISにない文字があります）\nLine:  [           1]\nString:[String[1] = "
              "\"\xF0\x9F\x98\x80\"]");
    EXPECT_EQ(boxes[1].request.caption, "Script Convert Error");
    EXPECT_EQ(boxes[1].request.text, "Script Convert Error\n\nScripte[bad.txt]");
}

TEST_F(SourceLoadingTest, EveryBoxIsAlsoALineOnStandardErrorCountedFromOne) {
    writeFile("warned.txt", "Flag[1] = 1\nScriptJump(nowhere)\n");
    writeFile("bad.txt", "\xEF\xBB\xBF" "Flag[1] = 1\nString[1] = \"\xF0\x9F\x98\x80\"\n");
    ::testing::internal::CaptureStderr();
    script::loadScript(*context, "warned.txt");
    script::loadScript(*context, "bad.txt");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The standard-error lines count both line and column from 1. The bad character follows the 13
    // characters of `String[1] = "`, so it sits at 2:14.
    EXPECT_NE(printed.find("warned.txt:2:1: warning: label 'nowhere' is not defined in this file\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("bad.txt:2:14: error: '\xF0\x9F\x98\x80' has no Shift-JIS form\n"), std::string::npos);
    // The boxes keep their own count from 0.
    EXPECT_EQ(platform::shownMessageBoxes().front().request.text, "LABEL not found (対応ラベルが見つかりません) \n\nString:[nowhere]");
}

TEST_F(SourceLoadingTest, Utf8WithoutAByteOrderMarkIsReadAsUtf8OnlyWhenItIsNoShiftJis) {
    // "ゲーム" in UTF-8 is no Shift-JIS text; "世界" in UTF-8 happens to be (two other characters).
    runScriptText(*context, "String[1] = \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\"\n");
    // These UTF-8 bytes are not valid Shift-JIS, so they are converted. The next bytes are valid
    // Shift-JIS, so they are kept unchanged and raise no box.
    EXPECT_EQ(*context->strings[1], "\x83\x51\x81\x5B\x83\x80");
    runScriptText(*context, "String[2] = \"\xE4\xB8\x96\xE7\x95\x8C\"\n");
    EXPECT_EQ(*context->strings[2], "\xE4\xB8\x96\xE7\x95\x8C");
    EXPECT_TRUE(platform::shownMessageBoxes().empty());
}

}  // namespace
}  // namespace qeli::testing
