// Reading the markup of message text: where an element ends, what it holds, and what is no markup.
#include <gtest/gtest.h>

#include "text/markup.h"

namespace qeli::text {
namespace {

struct Case {
    const char* text;
    MarkupKind kind;
    int32_t count;
    const char* ruby;
    size_t length;
};

TEST(Markup, ElementsEndAtTheirParenthesisOrBeforeALineBreak) {
    const Case cases[] = {
        {"@r(2,kanji)rest", MarkupKind::Ruby, 2, "kanji", 11},
        {"@r( 3,a b)", MarkupKind::Ruby, 3, "a b", 10},   // spaces before the count are passed over
        {"@r(2)", MarkupKind::Ruby, 2, "", 5},            // no comma: no ruby text
        {"@m(4)abc", MarkupKind::KeepTogether, 4, "", 5},
        {"@gf(12)", MarkupKind::GraphicFont, 12, "", 7},
        {"@of(0)", MarkupKind::OriginalFont, 0, "", 6},
        {"@r(1,ab\ncd)", MarkupKind::Ruby, 1, "ab", 7},   // the line feed is not consumed
        {"@m(2\r\n", MarkupKind::KeepTogether, 2, "", 4},
        {"@gf(7", MarkupKind::GraphicFont, 7, "", 5},     // to the end of the text
        {"@x(1)", MarkupKind::None, 0, "", 0},
        {"@r 1", MarkupKind::None, 0, "", 0},             // the parenthesis belongs to the prefix
        {"@", MarkupKind::None, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Markup markup = readMarkup(c.text, 0);
        EXPECT_EQ(markup.kind, c.kind);
        EXPECT_EQ(markup.count, c.count);
        EXPECT_EQ(markup.ruby, c.ruby);
        EXPECT_EQ(markup.length, c.length);
    }
}

TEST(Markup, CountsTwoByteCharactersAsOne) {
    const std::string text = "\x82\xA0\x82\xA2x\x82\xA4";  // あいxう
    EXPECT_EQ(charactersLength(text, 0, 3), 5u);
    EXPECT_EQ(charactersLength(text, 0, 10), text.size());
    EXPECT_EQ(readMarkup("ab@m(1)", 2).length, 5u);
}

}  // namespace
}  // namespace qeli::text
