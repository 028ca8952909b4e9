// The author's reference is written from the command table: the counts as the rows give them, each
// command's state, and no page at all while a command lacks its description.
#include <gtest/gtest.h>

#include <vector>

#include "command_reference.h"
#include "script/command_table.h"

namespace qeli::tools {
namespace {

// Binding a row needs a handler; this one gives no result.
std::optional<script::CommandResult> handler(script::ScriptContext&, int32_t, const script::Param*) { return std::nullopt; }

TEST(CommandReferenceTest, CountsReadAsTheRowsWriteThem) {
    struct Case {
        script::ParameterForms forms;
        const char* text;
    };
    // Counts that run on are joined into a range, so 1,4,5 reads 1,4-5; a star reads any, and no
    // forms at all give an empty cell.
    const Case cases[] = {
        {{"2"}, "2"},   {{"2-5"}, "2-5"},     {{"1,4,5"}, "1,4-5"},   {{"3+"}, "3+"},
        {{"*"}, "any"}, {{"0,2+"}, "0,2+"}, {{"0-63"}, "0-63"}, {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formsText(c.forms), c.text) << c.text;
}

class CommandReferencePage : public ::testing::Test {
protected:
    // Copies the built-in descriptions into a vector that a test may edit.
    std::vector<CommandDescription> described() {
        std::vector<CommandDescription> all(commandDescriptions().begin(), commandDescriptions().end());
        return all;
    }
    script::CommandTable table;
    std::vector<std::string> problems;
};

TEST_F(CommandReferencePage, ShowsEachCommandWithItsCountsAndState) {
    // Only GraphicMove is bound, so it alone counts as implemented and shows yes, while a
    // described but unbound command such as KeyWait shows dashes and not yet.
    constexpr script::CommandBinding rows[] = {{"GraphicMove", handler, {"3+"}}};
    table.bind(rows);
    auto page = commandReference(table, described(), problems);
    ASSERT_TRUE(page) << problems.front();
    EXPECT_NE(page->find("\n| `GraphicMove` | layer, x, y | `3+` | yes | "), std::string::npos);
    EXPECT_NE(page->find("\n| `KeyWait` | — | — | not yet | "), std::string::npos);
    EXPECT_NE(page->find("1 of the 333 commands are implemented"), std::string::npos);
    // A pipe inside a cell would end it.
    EXPECT_NE(page->find("| label \\| file \\| file, label |"), std::string::npos);
}

TEST_F(CommandReferencePage, IsNotWrittenWhileADescriptionIsMissingOrStray) {
    std::vector<CommandDescription> descriptions = described();
    descriptions.erase(descriptions.begin() + 12);  // KeyWait
    // Together with the erased entry this makes one missing, one doubled and one stray
    // description; each is named in problems, and no page is produced.
    descriptions.push_back({"KeyWiat", Topic::Interaction, "", "A misspelt command."});
    descriptions.push_back(descriptions.front());
    EXPECT_FALSE(commandReference(table, descriptions, problems));
    EXPECT_EQ(problems, (std::vector<std::string>{"KeyWait has no description", "StrOut is described twice",
                                                  "the description of KeyWiat names no command"}));
}

}  // namespace
}  // namespace qeli::tools
