// What every qeli-tool sub-command declares about itself (its verbs, their synopses and options), and
// the conventions the program applies to all of them before a verb runs: `--help` at every level,
// and no option-looking word ever taken for a file name.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qeli::tools {

struct Option {
    std::string_view name;
    bool takesValue = false;
};

struct Verb {
    std::string_view name;
    std::string_view synopsis;  // the arguments after the verb
    std::string_view summary;
    std::span<const Option> options = {};
};

struct SubCommand {
    std::string_view name;
    std::string_view summary;
    std::span<const Verb> verbs;
    // Runs with the arguments after the sub-command's name (the verb first); returns the exit code.
    int (*run)(std::span<const std::string> args);
};

// The usage of a sub-command (every verb) or of one verb of it.
std::string subCommandUsage(const SubCommand& command);
std::string verbUsage(const SubCommand& command, const Verb& verb);
const Verb* findVerb(const SubCommand& command, std::string_view name);

// Applies the conventions to `args` (the words after the sub-command's name): an exit code when they
// settle the run (help printed, or wrong usage reported), nothing when the verb should run.
std::optional<int> screenArguments(const SubCommand& command, std::span<const std::string> args);

// Wrong usage: the message and the usage on standard error, exit code 2.
int usageError(const std::string& message, const std::string& usage);
// Wrong usage of a verb the screening let through (a count of arguments it does not take).
int wrongArguments(const SubCommand& command, std::string_view verb);

}  // namespace qeli::tools
