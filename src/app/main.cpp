// Entry point of qeli: picks the game folder and the platform backend, runs the engine, writes the
// dump a test asked for.
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/exit_codes.h"
#include "app/input_script.h"
#include "app/player_folder.h"
#include "app/run_dump.h"
#include "app/screenshots.h"
#include "files/program_data.h"
#include "platform/backend.h"
#include "platform/file_system.h"
#include "platform/main_thread.h"
#include "platform/termination_signals.h"
#include "platform/terminal_text.h"
#include "script/runaway_guard.h"

namespace {

using namespace qeli;

// The game folder: the one named on the command line, else the current folder when it holds a game,
// else the bundled demo. False (and why, on standard error) when it cannot be entered.
bool enterGameFolder(const app::CommandLine& line, bool& bundledDemo) {
    std::string folder;
    if (line.gameDirectory) folder = *line.gameDirectory;
    else if (!files::GameFiles().holdsGame()) folder = QELI_DEMO_DIR;
    bundledDemo = !line.gameDirectory && !folder.empty();
    if (folder.empty() || platform::changeDirectory(folder)) return true;
    std::fprintf(stderr, "qeli: %s: cannot enter the game folder\n", platform::escapeForTerminal(folder).c_str());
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
    options.audioCaptureFile = line.audioCaptureFile.value_or("");
    options.onTimeLimit = [&application] {
        application.context.run.stop(script::EndReason::TimeLimit);
    };
    return platform::makeHeadlessBackend(std::move(options));
}

// A run that ends before the game starts: the reason on standard error and in the dump.
int endBeforeStart(app::Application& application, const app::CommandLine& line, std::string reason, int exitCode) {
    std::fprintf(stderr, "qeli: %s\n", platform::escapeForTerminal(reason).c_str());
    application.context.run.recordError(std::move(reason));
    if (line.dumpFile && !app::writeRunDump(application, *line.dumpFile))
        std::fprintf(stderr, "qeli: cannot write %s\n", line.dumpFile->c_str());
    return exitCode;
}

void printVersion() { std::printf("qeli %s\n", QELI_VERSION); }

// The game of the current folder, from start-up to the dump; returns the exit code.
int playGame(app::CommandLine& line, std::optional<platform::InputScript> input, bool bundledDemo) {
    auto application = std::make_unique<app::Application>();
    const std::string gameFolder = platform::currentDirectory();
    // Nothing is written into a folder that holds no game.
    if (!application->files.holdsGame())
        return endBeforeStart(*application, line, gameFolder + ": no game here (no start.qls, loose or in an archive)",
                              app::kExitNoGame);
    line.saveDirectory = app::playerFolderFor(line.saveDirectory, gameFolder, bundledDemo);
    auto backend = makeBackend(line, *application);
    if (!backend)
        return endBeforeStart(*application, line, "no display: run with --headless, or set DISPLAY", app::kExitNoDisplay);
    platform::installBackend(std::move(backend));
    platform::setMainThread();

    if (line.headless) application->context.run.runawayChecks = script::kDefaultRunawayChecks;
    std::unique_ptr<app::Screenshots> shots;
    std::unique_ptr<platform::ScriptedInputPlayer> player;
    if (input) {
        if (line.screenshotDirectory) shots = std::make_unique<app::Screenshots>(*line.screenshotDirectory);
        player = std::make_unique<platform::ScriptedInputPlayer>(
            std::move(*input), [&](const std::string& name) { app::shootFrame(*application, *shots, name); });
    }
    auto signals = std::make_unique<platform::TerminationSignals>([&application] { app::quitOnSignal(*application); });
    int exitCode = app::runApplication(*application, line);
    signals.reset();
    player.reset();
    if (line.dumpFile && !app::writeRunDump(*application, *line.dumpFile)) {
        std::fprintf(stderr, "qeli: cannot write %s\n", line.dumpFile->c_str());
        exitCode = app::kExitGameError;
    }
    application.reset();
    platform::uninstallBackend();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::fprintf(stderr, "qeli: %s (qeli --help lists the options)\n", platform::escapeForTerminal(error).c_str());
        return app::kExitUsage;
    }
    if (line->help || line->version) {
        if (line->help) std::fputs(app::usageText(), stdout);
        else printVersion();
        return app::kExitPlayed;
    }
    // Relative paths mean the folder qeli was started in, not the game folder.
    for (auto* path : {&line->dumpFile, &line->audioCaptureFile, &line->screenshotDirectory, &line->inputFile, &line->saveDirectory,
                       &line->transcriptFile})
        if (*path && !(*path)->starts_with("/")) *path = platform::currentDirectory() + "/" + **path;
    std::optional<platform::InputScript> input;
    if (line->inputFile && !(input = readInputFile(*line))) return app::kExitUsage;
    bool bundledDemo = false;
    if (!enterGameFolder(*line, bundledDemo)) return app::kExitNoGame;
    return playGame(*line, std::move(input), bundledDemo);
}
