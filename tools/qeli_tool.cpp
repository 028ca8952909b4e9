// qeli-tool: finds the sub-command named by the first argument, applies the conventions every
// sub-command shares (help, options), and runs it with the rest.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive_command.h"
#include "graphic_command.h"
#include "save_command.h"
#include "script_command.h"

namespace {

using qeli::tools::SubCommand;

// Main searches this table in order, and the usage text lists it in the same order; a sub-command
// is reachable only if it is listed here.
const SubCommand* const kSubCommands[] = {
    &qeli::tools::archiveSubCommand(),
    &qeli::tools::scriptSubCommand(),
    &qeli::tools::graphicSubCommand(),
    &qeli::tools::saveSubCommand(),
};

std::string usage() {
    std::string text = "usage: qeli-tool COMMAND ACTION [ARGUMENTS]\n       qeli-tool COMMAND [ACTION] --help\n\n";
    for (const SubCommand* command : kSubCommands) {
        std::string name(command->name);
        // The name is padded or cut to nine characters so that the summaries line up in one
        // column; "save" gets five spaces after it.
        name.resize(9, ' ');
        text += "  " + name + std::string(command->summary) + "\n";
    }
    return text + "\nExit code 0: done; 1: failed, or nothing was done; 2: wrong usage.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With no command at all, the usage goes to stderr and the exit code is 2, wrong usage.
    if (argc < 2) return std::fputs(usage().c_str(), stderr), 2;
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") return std::fputs(usage().c_str(), stdout), 0;
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const SubCommand* command : kSubCommands) {
        if (command->name != first) continue;
        // When screening settles the call by itself, its exit code is returned and the command is
        // not run.
        if (auto settled = qeli::tools::screenArguments(*command, args)) return *settled;
        return command->run(args);
    }
    // Reached only when no listed name equals the first argument.
    return qeli::tools::usageError("unknown command '" + std::string(first) + "'", usage());
}
