/*
 * Turns the argument list into a CommandLine in one left-to-right pass, and holds the text --help
 * prints. Each argument is matched against the known options in turn. An option that takes a value
 * consumes the next argument. The first failure sets the caller's error text and ends parsing with
 * no result. Single-dash words that match nothing are skipped, while unknown double-dash words
 * fail.
 */
#include "app/command_line.h"

#include <charconv>

#include "files/name_folding.h"

namespace qeli::app {

// One string built from adjacent literals; the pointer stays valid for the whole program, so
// callers may keep it.
const char* usageText() {
    return "usage: qeli [GAME_DIR] [options]\n"
           "Plays the game in GAME_DIR (default: the current folder when it holds a game, else the demo).\n"
           "  -h, --help           this text\n"
           "  --version            the version of qeli\n"
           "  --fullscreen         start in full screen for this run\n"
           "  --window             start in a window for this run\n"
           "  -windowconfig        the window-size dialog only\n"
           "  --headless           no window and no audio device; virtual time\n"
           "  --dump FILE          at exit write the run's state as JSON\n"
           "  --audio-capture FILE with --headless, write all sound mixed from time 0 as a WAV\n"
           "  --time-limit MS      end a headless run after this much virtual time\n"
           "  --save-dir DIR       keep System.dat, Already.dat and saves in DIR\n"
           "  --screenshot-dir DIR write a PNG of the frame whenever the game waits for the player\n"
           "  --input FILE         play the keys, clicks and answers of FILE as the player's\n"
           "  --transcript FILE    write every page the history records as UTF-8 text\n"
           "  --load SLOT          start by loading save slot SLOT (0 to 999)\n"
           "  --autoplay           press Decide at every key wait, half a second after it starts\n"
           "  --font-map WIN=FACE  draw the game's font WIN with the installed FACE (repeatable)\n"
           "  --soundfont FILE     play MIDI music with this SoundFont (.sf2 or .sf3)\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Steps i past the value so the loop does not read it as an argument; when the option
        // comes last, e.g. {"--dump"}, it sets "option --dump needs a value" and returns null.
        auto value = [&]() -> const std::string* {
            if (i + 1 < arguments.size()) return &arguments[++i];
            error = "option " + arg + " needs a value";
            return nullptr;
        };
        // Matched through equalFoldedUtf8 rather than the exact == used for every other option.
        if (files::equalFoldedUtf8(arg, "-windowconfig")) {
            line.windowConfig = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--fullscreen" || arg == "--window") {
            // Either flag sets the mode, so when both are given the later one wins.
            line.fullScreen = arg == "--fullscreen";
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--dump") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.dumpFile = *v;
        } else if (arg == "--audio-capture") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.audioCaptureFile = *v;
        } else if (arg == "--save-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.saveDirectory = *v;
        } else if (arg == "--screenshot-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.screenshotDirectory = *v;
        } else if (arg == "--soundfont") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.soundFont = *v;
        } else if (arg == "--transcript") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.transcriptFile = *v;
        } else if (arg == "--input") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.inputFile = *v;
        } else if (arg == "--font-map") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            auto mapping = text::parseFaceMapping(*v);
            if (!mapping) {
                error = "--font-map needs WINDOWS_FACE=INSTALLED_FACE, not " + *v;
                return std::nullopt;
            }
            // Each --font-map adds one override, which is what lets the option repeat.
            line.fontMap.overrides.push_back(std::move(*mapping));
        } else if (arg == "--time-limit") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Parsing into the unsigned field refuses a sign, and the end check refuses trailing
            // text: "500ms" stops at 'm' and fails.
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), line.timeLimitMs);
            if (ec != std::errc() || end != v->data() + v->size()) {
                error = "--time-limit needs a number of milliseconds, not " + *v;
                return std::nullopt;
            }
        } else if (arg == "--load") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            int32_t slot = -1;
            // slot starts at -1 and the range is checked after parsing, so "1000" and "-1" both
            // parse but are refused.
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), slot);
            if (ec != std::errc() || end != v->data() + v->size() || slot < 0 || slot > 999) {
                error = "--load needs a save slot number from 0 to 999, not " + *v;
                return std::nullopt;
            }
            line.loadSlot = slot;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (arg.starts_with("-")) {
            // The original ignores arguments it does not know; so do we, for its single-dash style.
        } else if (!line.gameDirectory) {
            // The first bare word is the game folder; a second one fails rather than replacing it.
            line.gameDirectory = arg;
        } else {
            error = "only one game folder can be given";
            return std::nullopt;
        }
    }
    // Options not given keep CommandLine's defaults, and error is left untouched on success.
    return line;
}

}  // namespace qeli::app
