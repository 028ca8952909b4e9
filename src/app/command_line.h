// The command line: `qeli [GAME_DIR] [options]`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/face_map.h"

namespace qeli::app {

struct CommandLine {
    std::optional<std::string> gameDirectory;
    // --help (-h) and --version: print and end without starting a game.
    bool help = false;
    bool version = false;
    bool headless = false;
    // --fullscreen (true) or --window (false): this run's screen mode, whatever System.dat says.
    std::optional<bool> fullScreen;
    bool windowConfig = false;
    std::optional<std::string> dumpFile;
    // Headless runs: everything the mixer produced, from virtual time 0, as a 44.1 kHz stereo WAV.
    std::optional<std::string> audioCaptureFile;
    // Where the player's files go instead of the game's own save folder (e.g. a read-only game folder).
    std::optional<std::string> saveDirectory;
    uint64_t timeLimitMs = 3'600'000;
    // Where a PNG of the frame goes each time the game waits for the player, and the scripted shots.
    std::optional<std::string> screenshotDirectory;
    // Scripted input (input_script.h).
    std::optional<std::string> inputFile;
    // Every page the history records, as text (transcript.h).
    std::optional<std::string> transcriptFile;
    // --load SLOT: the game starts by loading that save slot, as the load menu would.
    std::optional<int32_t> loadSlot;
    // Every key wait gets a Decide press after a short delay, so that a game reads itself through.
    bool autoplay = false;
    // The SoundFont MIDI music is played with, instead of the one Debian's packages install.
    std::optional<std::string> soundFont;
    // The player's faces for the faces games ask for (`--font-map WINDOWS=INSTALLED`, repeatable).
    text::FaceMap fontMap;
};

// Null with `error` set for an option that is unknown, lacks its value or has a bad one.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);
// What --help prints.
const char* usageText();

}  // namespace qeli::app
