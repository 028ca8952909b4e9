/*
 * Builds the usage text of a sub-command and its verbs, and screens the words after a
 * sub-command's name before its verb runs. screenArguments finds the verb, prints help to standard
 * output with exit code 0 when a help word appears, and reports an unknown action, an unknown
 * option or an option missing its value through usageError, which writes to standard error and
 * returns 2. Every usage text is built from line, one two-line entry per verb.
 */
#include "tool_usage.h"

#include <algorithm>

namespace qeli::tools {

namespace {

bool isHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// "-" alone names standard input in many tools; any other word starting with a dash is an option.
bool looksLikeOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// An empty synopsis adds neither text nor its separating space, so the first line never ends in a
// space.
std::string line(const SubCommand& command, const Verb& verb) {
    std::string text = "  qeli-tool " + std::string(command.name) + " " + std::string(verb.name);
    if (!verb.synopsis.empty()) text += " " + std::string(verb.synopsis);
    return text + "\n      " + std::string(verb.summary) + "\n";
}

const Option* findOption(const Verb& verb, std::string_view word) {
    auto found = std::find_if(verb.options.begin(), verb.options.end(), [&](const Option& o) { return o.name == word; });
    // The pointer refers into the verb's own option span, not a copy.
    return found == verb.options.end() ? nullptr : &*found;
}

}  // namespace

std::string subCommandUsage(const SubCommand& command) {
    std::string text = "usage:\n";
    for (const Verb& verb : command.verbs) text += line(command, verb);
    return text;
}

std::string verbUsage(const SubCommand& command, const Verb& verb) { return "usage:\n" + line(command, verb); }

const Verb* findVerb(const SubCommand& command, std::string_view name) {
    auto found = std::find_if(command.verbs.begin(), command.verbs.end(), [&](const Verb& v) { return v.name == name; });
    return found == command.verbs.end() ? nullptr : &*found;
}

int usageError(const std::string& message, const std::string& usage) {
    std::fprintf(stderr, "qeli-tool: %s\n%s", message.c_str(), usage.c_str());
    return 2;
}

int wrongArguments(const SubCommand& command, std::string_view verb) {
    const Verb* found = findVerb(command, verb);
    const std::string words = std::string(command.name) + " " + std::string(verb);
    // A verb name not declared by the sub-command falls back to the whole sub-command's usage.
    return usageError(words + ": wrong arguments", found ? verbUsage(command, *found) : subCommandUsage(command));
}

std::optional<int> screenArguments(const SubCommand& command, std::span<const std::string> args) {
    const std::string name(command.name);
    if (args.empty()) return usageError(name + ": which action?", subCommandUsage(command));
    if (isHelp(args[0])) {
        std::fputs(subCommandUsage(command).c_str(), stdout);
        return 0;
    }
    const Verb* verb = findVerb(command, args[0]);
    if (!verb) return usageError(name + ": unknown action '" + args[0] + "'", subCommandUsage(command));
    const std::string usage = verbUsage(command, *verb);
    // Help after the verb wins even when other words would be reported as wrong.
    if (std::any_of(args.begin() + 1, args.end(), [](const std::string& a) { return isHelp(a); })) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    // A value-taking option consumes the next word, so that value is never checked as an option:
    // with "-o" taking a value, "-o -x" accepts "-x" as its value.
    for (size_t i = 1; i < args.size(); ++i) {
        if (!looksLikeOption(args[i])) continue;
        const Option* option = findOption(*verb, args[i]);
        if (!option) return usageError(name + " " + args[0] + ": unknown option '" + args[i] + "'", usage);
        if (!option->takesValue) continue;
        if (i + 1 == args.size()) return usageError(args[i] + " needs a value", usage);
        ++i;
    }
    return std::nullopt;
}

}  // namespace qeli::tools
