// Entry point of qeli: picks the game folder and the platform backend, runs the engine, writes the
// dump a test asked for.
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "app/run_dump.h"
#include "app/screenshots.h"
#include "platform/backend.h"
#include "platform/file_system.h"
#include "platform/main_thread.h"
#include "platform/terminal_text.h"
#include "script/runaway_guard.h"

namespace {

using namespace qeli;

// The game folder: the one named on the command line, else the current folder when it holds a game,
// else the bundled demo.
bool enterGameFolder(const app::CommandLine& line) {
    std::string folder;
    if (line.gameDirectory) folder = *line.gameDirectory;
    else if (!platform::fileExists("start.qls")) folder = QELI_DEMO_DIR;
    if (folder.empty() || platform::changeDirectory(folder)) return true;
    std::fprintf(stderr, "qeli: cannot enter the game folder %s\n", folder.c_str());
    return false;
}

// The --input file, read before the game starts: a bad one is refused with its file, line and reason.
std::optional<platform::InputScript> readInputFile(const app::CommandLine& line) {
    const std::string& path = *line.inputFile;
    auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "qeli: cannot read the input file %s\n", path.c_str());
        return std::nullopt;
    }
    app::InputScriptError error;
    auto script = app::parseInputScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!script) {
        std::fprintf(stderr, "qeli: %s:%zu: %s\n", path.c_str(), error.line, platform::escapeForTerminal(error.reason).c_str());
        return std::nullopt;
    }
    for (const auto& event : script->events) {
        if (event.kind == platform::InputKind::Shot && !line.screenshotDirectory) {
            std::fprintf(stderr, "qeli: %s: shot needs --screenshot-dir\n", path.c_str());
            return std::nullopt;
        }
    }
    return script;
}

std::unique_ptr<platform::Backend> makeBackend(const app::CommandLine& line, app::Application& application) {
    if (!line.headless) return platform::makeSdlBackend();
    platform::HeadlessOptions options;
    options.timeLimitMs = line.timeLimitMs;
    options.onTimeLimit = [&application] {
        application.context.run.stop(script::EndReason::TimeLimit);
    };
    return platform::makeHeadlessBackend(std::move(options));
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::fprintf(stderr, "qeli: %s\n%s", error.c_str(), app::usageText());
        return 2;
    }
    // Relative dump and screenshot paths mean the folder qeli was started in, not the game folder.
    for (auto* path : {&line->dumpFile, &line->screenshotDirectory, &line->inputFile})
        if (*path && !(*path)->starts_with("/")) *path = platform::currentDirectory() + "/" + **path;
    std::optional<platform::InputScript> input;
    if (line->inputFile && !(input = readInputFile(*line))) return 2;
    if (!enterGameFolder(*line)) return 1;

    auto application = std::make_unique<app::Application>();
    auto backend = makeBackend(*line, *application);
    if (!backend) return 1;
    platform::installBackend(std::move(backend));
    platform::setMainThread();

    if (line->headless) application->context.run.runawayChecks = script::kDefaultRunawayChecks;
    std::unique_ptr<app::Screenshots> shots;
    std::unique_ptr<platform::ScriptedInputPlayer> player;
    if (input) {
        if (line->screenshotDirectory) shots = std::make_unique<app::Screenshots>(*line->screenshotDirectory);
        player = std::make_unique<platform::ScriptedInputPlayer>(
            std::move(*input), [&](const std::string& name) { app::shootFrame(*application, *shots, name); });
    }
    int exitCode = app::runApplication(*application, *line);
    player.reset();
    if (line->dumpFile && !app::writeRunDump(*application, *line->dumpFile)) {
        std::fprintf(stderr, "qeli: cannot write %s\n", line->dumpFile->c_str());
        exitCode = 1;
    }
    application.reset();
    platform::uninstallBackend();
    return exitCode;
}
