// The command names as the compiler sees them: whether a word is a command, and which command a
// misspelt word most likely meant.
#pragma once

#include <optional>
#include <string_view>

namespace qeli::script {

// The command names of the command table, looked up by hashing.
bool isCommandName(std::string_view name);
// The command a misspelt name most likely meant: letter case aside, at most one or two letters off
// (none for names under four letters).
std::optional<std::string_view> nearestCommandName(std::string_view name);

}  // namespace qeli::script
