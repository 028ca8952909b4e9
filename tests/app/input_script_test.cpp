/*
 * Tests parseInputScript, which turns an input script's text into time-ordered events plus a
 * separate list of message box answers, or refuses the whole text and fills InputScriptError with
 * the line number and a reason. One test covers every kind of line, one table covers malformed
 * lines with their exact reasons, and one test checks that an empty text is valid.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"

namespace qeli::app {
namespace {

using platform::InputKind;

TEST(InputScript, EveryKindOfLine) {
    InputScriptError error;
    // The text mixes leading spaces, trailing `#` comments, a CRLF line ending, a blank line and a
    // hex key code; three events share time 1000, so equal times are allowed. Of the fourteen
    // lines, ten become events and two become answers.
    auto script = parseInputScript("# a comment line\n"
                                   "answer RETRY\n"
                                   "  500  key 13   # Enter\n"
                                   "600 down 0x11\r\n"
                                   "\n"
                                   "900 up 17\n"
                                   "1000 click 320 240\n"
                                   "1000 rclick -5 7\n"
                                   "1000 mclick 1 2\n"
                                   "1100 move 100 100\n"
                                   "1200 wheel -1\n"
                                   "1300 shot title\n"
                                   "1400 text 山田 太郎#1 # typed\n"
                                   "answer CANCEL\n",
                                   error);
    ASSERT_TRUE(script) << error.line << ": " << error.reason;
    // Answers go to their own list, in file order, and are not counted as events.
    EXPECT_EQ(script->answers, (std::vector{platform::BoxAnswer::Retry, platform::BoxAnswer::Cancel}));
    ASSERT_EQ(script->events.size(), 10u);
    const auto& e = script->events;
    EXPECT_EQ(e[0].timeMs, 500u);
    EXPECT_EQ(e[0].kind, InputKind::Key);
    EXPECT_EQ(e[0].virtualKey, 13);
    EXPECT_EQ(e[1].kind, InputKind::Down);
    EXPECT_EQ(e[1].virtualKey, 0x11);
    EXPECT_EQ(e[2].kind, InputKind::Up);
    EXPECT_EQ(e[3].kind, InputKind::Click);
    EXPECT_EQ(e[3].x, 320);
    EXPECT_EQ(e[3].y, 240);
    EXPECT_EQ(e[4].kind, InputKind::RightClick);
    EXPECT_EQ(e[4].x, -5);
    EXPECT_EQ(e[5].kind, InputKind::MiddleClick);
    EXPECT_EQ(e[6].kind, InputKind::Move);
    EXPECT_EQ(e[7].kind, InputKind::Wheel);
    EXPECT_EQ(e[7].notches, -1);
    EXPECT_EQ(e[8].kind, InputKind::Shot);
    EXPECT_EQ(e[8].text, "title");
    EXPECT_EQ(e[9].kind, InputKind::Text);
    EXPECT_EQ(e[9].text, "山田 太郎#1") << "a # inside a word belongs to the text";
    EXPECT_EQ(e[9].timeMs, 1400u);
}

TEST(InputScript, AMalformedLineRefusesTheFileWithItsLineAndReason) {
    struct Case {
        const char* text;
        size_t line;
        const char* reason;
    };
    // Each case is parsed on its own. Times may be equal but not decrease; key codes must be 1 to
    // 254; wheel notches must be -273 to 273 and not 0; a time too large to read is refused like a
    // missing one; answer names are case-sensitive; and any extra word is named in the reason.
    const Case cases[] = {
        {"500 key 13\n600 klick 1 2\n", 2, "unknown event 'klick'"},
        {"key 13\n", 1, "a line starts with a time in milliseconds, or is an answer"},
        {"-5 key 13\n", 1, "a line starts with a time in milliseconds, or is an answer"},
        {"500 key 13\n400 key 13\n", 2, "time 400 is before the line above"},
        {"500 key 0\n", 1, "needs a virtual-key code from 1 to 254"},
        {"500 key 255\n", 1, "needs a virtual-key code from 1 to 254"},
        {"500 key\n", 1, "needs a virtual-key code from 1 to 254"},
        {"500 key 13 14\n", 1, "unexpected '14' at the end"},
        {"500 click 10\n", 1, "needs a point X Y of the game screen"},
        {"500 click 10 70000\n", 1, "needs a point X Y of the game screen"},
        {"500 wheel 0\n", 1, "needs a number of notches from -273 to 273, not 0"},
        {"500 wheel 300\n", 1, "needs a number of notches from -273 to 273, not 0"},
        {"500 shot ../title\n", 1, "needs a picture name without folders"},
        {"500 shot .hidden\n", 1, "needs a picture name without folders"},
        {"500 shot\n", 1, "needs a picture name without folders"},
        {"500 text\n", 1, "needs the text to type"},
        {"500 text \xE2\x82\xAC\n", 1, "the text has a character without a Shift-JIS spelling"},
        {"500 text \xFF\xFE\n", 1, "the text has a character without a Shift-JIS spelling"},
        {"answer MAYBE\n", 1, "answer needs OK, CANCEL, YES, NO, RETRY, ABORT or IGNORE"},
        {"answer ok\n", 1, "answer needs OK, CANCEL, YES, NO, RETRY, ABORT or IGNORE"},
        {"answer OK OK\n", 1, "unexpected 'OK' at the end"},
        {"99999999999999999999 key 13\n", 1, "a line starts with a time in milliseconds, or is an answer"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failing check with the case's text, so a failure shows which row
        // of the table broke.
        SCOPED_TRACE(c.text);
        InputScriptError error;
        EXPECT_FALSE(parseInputScript(c.text, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.reason, c.reason);
    }
}

TEST(InputScript, AnEmptyFilePlaysNothing) {
    InputScriptError error;
    // Empty text is accepted and gives no events and no answers.
    auto script = parseInputScript("", error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->events.empty());
    EXPECT_TRUE(script->answers.empty());
}

}  // namespace
}  // namespace qeli::app
