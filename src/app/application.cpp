#include "app/application.h"

#include <cstdio>
#include <new>

#include "app/display_size.h"
#include "app/display_size_dialog.h"
#include "app/exit_codes.h"
#include "app/single_instance.h"
#include "files/file_utilities.h"
#include "files/settings_file.h"
#include "graphics/renderer.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"
#include "platform/window_messages.h"
#include "saved/system_data_file.h"
#include "saved/volume_settings.h"

namespace qeli::app {

namespace {

// `--autoplay`: how long each key wait shows its page before the Decide press.
constexpr uint32_t kAutoplayDelayMs = 500;

std::unique_ptr<platform::InstanceLock> takeSingleInstanceLock() {
    std::string directory = platform::currentDirectory();
    std::string name = singleInstanceName(platform::utf8ToCp932(directory).value_or(directory));
    return platform::InstanceLock::acquire(name);
}

bool writeSystemData(Application& app) { return saved::writeSystemData(app.settings, app.preferences, app.system); }

// The first write after reading proves the folder can be written; without it the game would lose
// every global flag the player earns.
bool firstSystemDataWrite(Application& app) {
    std::string failure;
    if (saved::writeSystemData(app.settings, app.preferences, app.system, &failure) ||
        app.settings.continueWithoutWriting)
        return true;
    app.context.run.recordError(failure);
    app.instanceLock.reset();
    platform::showMessageBox(
        "SystemFile Write Error",
        "フォルダが存在しないか権限が足りない為書き込み出来ませんでした。\n書き込み権限を持ったユーザーにて実行してください。",
        platform::BoxButtons::Ok, platform::BoxIcon::Error);
    return false;
}

// A run that could not go on ends with one line naming the file and the reason, and a non-zero code
// (`exitCode` when the caller chose one, else the code of a game error).
int exitCodeFor(const Application& app, int exitCode) {
    if (app.context.run.ended() != script::EndReason::Error) return exitCode;
    std::fprintf(stderr, "qeli: %s\n", platform::escapeForTerminal(app.context.run.endError()).c_str());
    return exitCode != kExitPlayed ? exitCode : kExitGameError;
}

void writeSystemDataWithRetry(Application& app) {
    while (!writeSystemData(app) && !app.settings.continueWithoutWriting) {
        platform::MessageBoxRequest request{"ファイルアクセス Error", "ファイル\"System.dat\"に書き込み出来ません",
                                            platform::BoxButtons::RetryCancel, platform::BoxIcon::Warning, true};
        if (platform::showMessageBox(request) != platform::BoxAnswer::Retry) return;
    }
}

// Out of memory on the game thread ends the game with a box instead of an abort, so that the
// shutdown still writes System.dat and Already.dat.
void runGameThread(Application& app) {
    try {
        gameMain(app);
    } catch (const std::bad_alloc&) {
        // The script that was running: the top record may be one whose loading ran out.
        std::string script = "start.qls";
        for (const auto& record : app.context.stack)
            if (!record->fileName.empty()) script = record->fileName;
        // The scripts hold most of the memory; the box and the writes need some.
        app.context.popAll();
        app.context.run.recordError(platform::cp932ToUtf8(script) + ": out of memory");
        platform::showMessageBox("Memory Error", "メモリが足りないため、ゲームを終了します。\n\nOut of memory: the game ends.",
                                 platform::BoxButtons::Ok, platform::BoxIcon::Error);
    }
}

// The player chose the folder on the command line: it is created without a question.
void useSaveDirectory(files::EngineSettings& settings, const std::string& directory) {
    std::string folder = platform::utf8ToCp932(directory).value_or(directory);
    if (folder.empty()) return;
    if (folder.back() != '/' && folder.back() != '\\') folder += '\\';
    if (!files::directoryExists(folder) && !files::createDirectoryPath(folder))
        std::fprintf(stderr, "qeli: cannot create the save folder %s\n", directory.c_str());
    settings.saveFolder = folder;
}

// The game thread has ended its scripts: save what the player earned and leave the loop.
void gameEnded(Application& app) {
    writeSystemData(app);
    saved::writeAlreadyData(app.settings, app.readText);
    app.context.run.requestQuit();
    platform::quitMainLoop(0);
}

void shutdown(Application& app) {
    // The game thread ends first (it was told to at the close or the signal), so that the files hold
    // everything it did and are not read while it still changes them.
    app.gameThread.stop();
    writeSystemDataWithRetry(app);
    saved::writeAlreadyData(app.settings, app.readText);
    app.saves.deleteAutomaticSaves();
    app.instanceLock.reset();
    app.renderer.stop();
    app.renderer.setPictureShownHandler({});
    app.renderer.detach();
    app.gameWindow.destroyOnMainThread();
    app.sound.stop();
}

// default.ini, then the player's files from where the command line or the game puts them, and the
// screen mode the command line chose for this run.
void readSettingsAndPlayerFiles(Application& app, const CommandLine& commandLine) {
    app.preferences.playTimeReferenceMs = platform::nowMs();
    files::readSettingsFile(app.files, app.settings);
    app.display.windowWidth = app.settings.baseWidth;
    app.display.windowHeight = app.settings.baseHeight;
    if (commandLine.saveDirectory) useSaveDirectory(app.settings, *commandLine.saveDirectory);
    app.fonts.setFaceMap(commandLine.fontMap);
    saved::readSystemData(app.settings, app.preferences, app.system);
    app.fonts.loadStored();
    saved::readAlreadyData(app.settings, app.readText);
    if (commandLine.fullScreen) {
        app.preferences.fullScreenStored = app.preferences.fullScreen;
        app.preferences.fullScreen = *commandLine.fullScreen;
        app.preferences.fullScreenForThisRun = static_cast<int8_t>(*commandLine.fullScreen);
    }
    app.display.rendererModeActive = app.preferences.rendererModeStored;
}

void chooseDisplay(Application& app) {
    if (app.preferences.chosenDisplayWidth == 0 && app.preferences.chosenDisplayHeight == 0) {
        if (auto mode = autoDisplayMode(platform::displayModes(), app.settings.baseWidth, app.settings.baseHeight)) {
            app.preferences.chosenDisplayWidth = mode->width;
            app.preferences.chosenDisplayHeight = mode->height;
        }
    }
}

}  // namespace

Application::Application()
    : context(engineCommandTable(), files, settings, preferences, system, readText),
      gameWindow(context, interaction, display),
      host(gameWindow, context) {
    context.services.renderer = &renderer;
    context.services.fonts = &fonts;
    context.services.sound = &sound.manager();
    context.services.cd = &sound.cd();
    context.services.midi = &sound.midi();
    renderer.setGlyphSource(&fonts);
    renderer.setOverlay(&textBox);
    renderer.wakeOnFrame(context.wake);
    context.services.interaction = &interaction;
    context.services.reading = &interaction;
    context.services.window = &host;
    context.services.textWindows = &textWindows;
    context.services.textBox = &textBox;
    context.services.saves = &saves;
    context.services.history = &interaction.history;
    context.services.movies = &movies;
    movies.setWindow(&movieWindow);
    gameWindow.setVolumeDialog(&volumeDialog);
}

void quitOnSignal(Application& app) {
    app.context.run.stop(script::EndReason::Quit);
    // Before the window exists (or after it is gone) the stopped game thread ends the loop itself.
    platform::postToMainThread([&app] { app.gameWindow.classWindow::windowProcedure(platform::wm::Close, 0, 0); });
}

int runApplication(Application& app, const CommandLine& commandLine) {
    app.instanceLock = takeSingleInstanceLock();
    if (!app.instanceLock) {
        platform::showMessageBox("２重起動 Error", "同一アプリケーションが既に起動されています",
                                 platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        app.context.run.recordError(platform::currentDirectory() + ": another qeli is playing this game");
        return exitCodeFor(app, kExitAlreadyRunning);
    }
    readSettingsAndPlayerFiles(app, commandLine);
    app.interaction.modes.exclusive = app.settings.modeExclusive;
    if (commandLine.autoplay) app.interaction.autoplayDelayMs = kAutoplayDelayMs;
    if (commandLine.transcriptFile) startTranscript(app, *commandLine.transcriptFile);
    // The first run loads the slot before its first command, as after the load menu.
    if (commandLine.loadSlot) app.context.run.requestLoad(*commandLine.loadSlot);
    if (!firstSystemDataWrite(app)) return exitCodeFor(app, kExitPlayed);

    chooseDisplay(app);
    if (commandLine.windowConfig) {
        app.display.configOnly = true;
        runDisplaySizeDialog(platform::displayModes(), app.preferences);
        writeSystemDataWithRetry(app);
        return kExitPlayed;
    }
    computeDisplaySize(app.display, app.settings, app.preferences);
    fitWindowIntoWorkArea(app.display, platform::windowMetrics());
    if (commandLine.soundFont) app.sound.midi().setSoundFont(*commandLine.soundFont);
    if (!platform::backend().isHeadless()) app.volumeDialog.keepIn(saved::volumeSettingsPath());
    if (!app.sound.start(platform::backend().audioSink(), app.settings.soundVolumeType))
        platform::showMessageBox("確認", "DirectSoundが使用出来ませんでした。サウンドオフにて起動します",
                                 platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    app.renderer.setFrameSize(app.settings.baseWidth, app.settings.baseHeight);
    app.renderer.start();
    if (commandLine.screenshotDirectory) {
        app.screenshots = std::make_unique<Screenshots>(*commandLine.screenshotDirectory);
        app.renderer.setPictureShownHandler([&app] {
            graphics::LayerLock lock(app.renderer.lock());
            app.screenshots->take(app.renderer.currentFrame());
        });
    }
    platform::DisplayMode desktop = platform::desktopMode();
    app.display.desktopBitsPerPixel = desktop.bitsPerPixel;
    app.display.desktopWidth = desktop.width;
    app.display.desktopHeight = desktop.height;

    app.gameThread.start([&app](platform::ThreadObject&) {
        runGameThread(app);
        platform::postToMainThread([&app] { gameEnded(app); });
    });
    int exitCode = platform::runMainLoop();
    shutdown(app);
    return exitCodeFor(app, exitCode);
}

}  // namespace qeli::app
