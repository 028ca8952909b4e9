/*
 * Runs the qeli binary as a child through the shell. runQeli builds an env command line with each
 * argument single-quoted, sends stdout and stderr to scratch files named after this process's id,
 * and reads both back before deleting them. runQeliHeadless adds --headless and a --dump path
 * beside the game folder and reads the dump if one was written; dumpOf parses that text.
 */
#include "support/run_qeli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qeli::testing {

namespace {

// Wraps the text in single quotes; an embedded quote closes, escapes and reopens them, so a'b
// becomes 'a'\''b'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

QeliRun runQeli(const std::vector<std::string>& arguments, const std::string& environment) {
    // Named after the process id, so test processes running at the same time do not share scratch
    // files.
    const auto scratch = std::filesystem::temp_directory_path() / ("qeli-run-" + std::to_string(::getpid()));
    // `environment` is left unquoted, so its words reach env as separate arguments.
    std::string command = "env " + environment + " " + shellQuote(QELI_BINARY);
    for (const auto& a : arguments) command += " " + shellQuote(a);
    command += " >" + shellQuote(scratch.string() + ".out") + " 2>" + shellQuote(scratch.string() + ".err");
    QeliRun run;
    int status = std::system(command.c_str());
    // A run that did not exit normally, such as one killed by a signal, reads as exit code -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standardOutput = readText(scratch.string() + ".out");
    run.output = readText(scratch.string() + ".err");
    std::filesystem::remove(scratch.string() + ".out");
    std::filesystem::remove(scratch.string() + ".err");
    return run;
}

QeliRun runQeliHeadless(const std::string& gameFolder, const std::vector<std::string>& extraArguments) {
    // For "games/foo" the dump is "games/foo-dump.json".
    auto dump = std::filesystem::path(gameFolder).parent_path() /
                (std::filesystem::path(gameFolder).filename().string() + "-dump.json");
    // An earlier run's dump is removed first, so it cannot be read as this run's.
    std::filesystem::remove(dump);
    std::vector<std::string> arguments = {"--headless", gameFolder, "--dump", dump.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    QeliRun run = runQeli(arguments);
    if (std::filesystem::exists(dump)) run.dump = readText(dump);
    return run;
}

JsonValue dumpOf(const QeliRun& run) {
    auto dump = parseJson(run.dump);
    EXPECT_TRUE(dump) << run.dump << run.output;
    // A missing or unparsable dump fails the expectation and then reads as a default JsonValue.
    return dump.value_or(JsonValue{});
}

}  // namespace qeli::testing
