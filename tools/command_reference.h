// The author's reference of the script commands (docs/commands.md): every row of the engine's command
// table with its parameters, the counts the engine accepts, whether it is implemented, and what it does.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace qeli::tools {

enum class Topic { Script, Text, Graphics, Sound, Interaction, Saving, System, Files, Movie, Minigame };

struct CommandDescription {
    std::string_view name;
    Topic topic;
    std::string_view parameters;  // in call order, "" for none
    std::string_view description;
};

// One description per command of the table, in table order.
std::span<const CommandDescription> commandDescriptions();

// The counts a command accepts, as its row writes them: "2", "2-5", "1,4", "3+", "any"; "" for none.
std::string formsText(const script::ParameterForms& forms);

// The reference as Markdown; nothing, with the reason in `problems`, when a command of the table has
// no description or a description names no command.
std::optional<std::string> commandReference(const script::CommandTable& table, std::span<const CommandDescription> descriptions,
                                            std::vector<std::string>& problems);

}  // namespace qeli::tools
