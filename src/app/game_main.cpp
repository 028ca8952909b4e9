// The game thread: prepares the game, then runs the scripts, again from the start or from the restart
// script for as long as a restart is asked for.
#include "app/application.h"
#include "app/popup_menu.h"
#include "graphics/graphic_decoding.h"
#include "graphics/layer_set.h"
#include "graphics/renderer.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/window_messages.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "text/layer_text.h"
#include "text/text_output.h"

namespace qeli::app {

namespace {

// A fresh layer set with the default text window on layer 10 and layer 11 above it.
void freshLayerSet(Application& app) {
    graphics::LayerLock lock(app.renderer.lock());
    graphics::LayerSet* set = &app.renderer.newLayerSet();
    graphics::Layer& text = set->create(10);
    text.x = 24.0;
    text.y = 382.0;
    text::LayerText& state = text::textOf(text);
    state.rect = {10, 5, 586, 78};
    state.home();
    text.visible = true;
    set->create(11).visible = true;
}

// The window shows the frame from now on: at once with a window, only when asked for (screenshots)
// in headless runs, where no one looks at it.
void attachWindow(Application& app) {
    classMainWindow& window = app.gameWindow;
    app.renderer.attach({[&window](const graphics::Surface& frame, const graphics::Rect&) { window.present(frame); },
                         platform::backend().isHeadless()});
}

void runOnce(Application& app) {
    script::RunControl& run = app.context.run;
    run.restart = 0;
    app.interaction.modes.autoMode = 0;
    app.interaction.modes.skipNoDraw = 0;
    freshLayerSet(app);
    text::startRun(app.context);
    std::string first = "start.qls";
    if (run.restartScriptName) {
        first = std::move(*run.restartScriptName);
        run.restartScriptName.reset();
    }
    // A game whose first script cannot be loaded cannot start: the run ends with the reason.
    std::string failure;
    script::loadScript(app.context, first, &failure);
    if (!failure.empty()) {
        run.recordError(failure);
        app.context.popAll();
        return;
    }
    script::run(app.context);
}

// system.qlg holds the key-wait icon's cells; a game without one shows no icon.
void loadSystemGraphic(Application& app) {
    std::optional<files::FileData> file = app.files.read("system.qlg");
    if (!file || !graphics::loadFromMemory(app.interaction.systemGraphic, file->span()))
        app.interaction.systemGraphic = graphics::Surface{};
}

}  // namespace

void gameMain(Application& app) {
    app.context.random.seed(platform::nowMs());
    app.saves.deleteAutomaticSaves();
    platform::DisplayMode screen = platform::desktopMode();
    app.gameWindow.placeForGame(screen.width, screen.height);
    app.gameWindow.createOnMainThread();
    attachWindow(app);
    loadSystemGraphic(app);
    if (app.preferences.fullScreen) {
        // The window sets the flag again once it has switched.
        app.preferences.fullScreen = 0;
        app.gameWindow.send(platform::wm::Command, menu_id::FullScreen);
    }
    app.gameWindow.show(true);
    {
        // The window opens on an empty, white picture.
        graphics::LayerLock lock(app.renderer.lock());
        app.renderer.newLayerSet().invalidateAll();
        app.renderer.drawNow();
    }
    do {
        runOnce(app);
    } while (app.context.run.restart.load() == 1);
    // The last picture of the run, for the screenshots of tests.
    app.renderer.pictureShown();
    if (app.preferences.fullScreen) {
        // System.dat records that the game was left in full screen.
        app.gameWindow.send(platform::wm::Command, menu_id::Windowed);
        app.preferences.fullScreen = 1;
    }
    // Whoever stopped the game early (exit, quit, time limit) has recorded why already.
    app.context.run.recordEnd(script::EndReason::Finished);
}

}  // namespace qeli::app
