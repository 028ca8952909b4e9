// Binding rows into the command table, and the parameter forms the interpreter checks before it
// calls a handler.
#include <gtest/gtest.h>

#include "script/command_table.h"

namespace qeli::script {
namespace {

// These are two distinct handlers that do nothing, so the test can tell which binding of a name
// the table kept.
std::optional<CommandResult> First(ScriptContext&, int32_t, const Param*) { return std::nullopt; }
std::optional<CommandResult> Second(ScriptContext&, int32_t, const Param*) { return std::nullopt; }

TEST(CommandTable, BindRefusesNamesThatAreNoCommandAndSecondBindings) {
    CommandTable table;
    static constexpr CommandBinding kRows[] = {
        {"Wait", First, "1"}, {"wait", First, "*"}, {"Wait", Second, "*"}, {"", First, "*"}};
    // bind returns the refused names in row order. "wait" is refused because command names match
    // only with exact case. The second "Wait" is refused so the first binding stays. The empty
    // name is no command.
    EXPECT_EQ(table.bind(kRows), (std::vector<std::string_view>{"wait", "Wait", ""}));
    // find gives a row even for a command that no row bound, as the KeyWait check below relies on.
    const CommandRow& wait = table.row(table.find("Wait"));
    EXPECT_EQ(wait.handler, First);
    EXPECT_EQ(wait.forms, ParameterForms("1"));
    // A command that nothing bound accepts no count: the interpreter calls nothing for it.
    EXPECT_FALSE(table.row(table.find("KeyWait")).forms.accepts(0));
    // kEndRow is the row with no handler.
    EXPECT_EQ(table.row(CommandTable::kEndRow).handler, nullptr);
}

TEST(ParameterForms, AcceptExactlyTheirCounts) {
    struct Case {
        ParameterForms forms;
        std::vector<int32_t> accepted, refused;
    };
    // "*" accepts any count from zero up. A bare number accepts only itself, "a-b" a closed range,
    // commas a list of those, and "n+" n and every larger count. For "0,3+" this means 0 and 3 or
    // more, but not 1 or 2.
    const Case cases[] = {
        {"*", {0, 1, 63, 64, 128}, {}},
        {"0", {0}, {1, 64}},
        {"2", {2}, {0, 1, 3, 64}},
        {"2-5", {2, 3, 4, 5}, {1, 6}},
        {"1,4,5,7,8", {1, 4, 5, 7, 8}, {0, 2, 3, 6, 9}},
        {"0,3+", {0, 3, 63, 64, 128}, {1, 2}},
        {"63", {63}, {62, 64, 128}},
    };
    for (const Case& c : cases) {
        for (int32_t n : c.accepted) EXPECT_TRUE(c.forms.accepts(n)) << n;
        for (int32_t n : c.refused) EXPECT_FALSE(c.forms.accepts(n)) << n;
        // No form accepts a negative count.
        EXPECT_FALSE(c.forms.accepts(-1));
    }
}

TEST(ParameterForms, RefusedCountsGiveWhatTheFormsSay) {
    // Forms made from the text alone carry no refusal, while the second argument becomes the
    // result given when a count is refused.
    EXPECT_FALSE(ParameterForms("1").refusal().has_value());
    auto empty = ParameterForms("1", kEmptyResult).refusal();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->kind, ResultKind::None);
    auto integer = ParameterForms("1", integerResult(-1)).refusal();
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->kind, ResultKind::Integer);
    EXPECT_EQ(integer->value, -1);
}

}  // namespace
}  // namespace qeli::script
