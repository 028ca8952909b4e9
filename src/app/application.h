// The engine as one process runs it: every subsystem's state with its owner, the game window and
// its host, the game thread; the start-up order, the main thread's loop and the shutdown order.
#pragma once

#include <cstdint>
#include <memory>

#include "app/command_line.h"
#include "app/display_state.h"
#include "app/engine_commands.h"
#include "app/game_host.h"
#include "app/main_window.h"
#include "app/movie_window.h"
#include "app/save_slots.h"
#include "app/screenshots.h"
#include "app/transcript.h"
#include "app/volume_dialog.h"
#include "files/engine_settings.h"
#include "files/program_data.h"
#include "graphics/renderer.h"
#include "interaction/interaction.h"
#include "movie/movie_player.h"
#include "platform/instance_lock.h"
#include "platform/thread.h"
#include "saved/preferences.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "script/command_table.h"
#include "script/script_context.h"
#include "sound/sound_system.h"
#include "text/fonts.h"
#include "text/text_box.h"
#include "text/text_windows.h"

namespace qeli::app {

struct Application {
    Application();

    files::GameFiles files;
    files::EngineSettings settings;
    saved::Preferences preferences;
    saved::SystemData system;
    saved::ReadTextRecord readText;
    text::Fonts fonts{settings, system};
    text::TextBox textBox{fonts};
    DisplayState display;
    interaction::Interaction interaction;
    graphics::Renderer renderer{preferences.effectLevel, files};
    text::TextWindows textWindows{preferences.textSpeed, settings.lineHeadCharacters};
    sound::SoundSystem sound{files};
    VolumeDialog volumeDialog{sound};
    script::ScriptContext context;
    classMainWindow gameWindow;
    GameHost host;
    movie::MoviePlayer movies;
    GameMovieWindow movieWindow{gameWindow};
    SlotStore saves{*this};
    platform::ThreadObject gameThread;
    std::unique_ptr<platform::InstanceLock> instanceLock;
    std::unique_ptr<Screenshots> screenshots;
    std::unique_ptr<Transcript> transcript;
};

// Start-up, the main thread's loop and shutdown, in that order; returns the exit code. Needs the
// platform backend installed and the current directory set to the game folder.
int runApplication(Application& application, const CommandLine& commandLine);

// SIGINT and SIGTERM (any thread): the menu's quit without its question. The scripts stop, the
// window closes, and the shutdown writes what the player earned.
void quitOnSignal(Application& application);

// The game thread's procedure: prepares each run and runs the scripts until the game ends.
void gameMain(Application& application);

}  // namespace qeli::app
