// The player's preferences that System.dat keeps beside the global variables: text speed, effect
// level, full screen, renderer mode, the chosen display mode and the play time; beside them the
// menu's transition switch, which System.dat does not keep. The menu changes some of them on the
// main thread while the game thread reads them, so those are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace qeli::saved {

struct Preferences {
    std::atomic<int32_t> textSpeed{30};
    std::atomic<int32_t> effectLevel{2};
    // Transitions are not shown while set (the menu's 画面切替効果 OFF, `TransitionSkip`).
    std::atomic<uint8_t> transitionSkip{0};
    std::atomic<uint8_t> fullScreen{0};
    // A run started with --fullscreen or --window: that mode (0 or 1; -1 for other runs) and the one
    // System.dat holds, which is written back for as long as the player keeps the run's mode.
    std::atomic<int8_t> fullScreenForThisRun{-1};
    uint8_t fullScreenStored = 0;
    int32_t spareIntegers[2] = {0, 0};
    uint8_t choiceFlags[2] = {0, 0};
    uint8_t keyInSoundStopDefault = 0;
    int32_t rendererModeStored = 0;
    uint8_t rendererOptions[2] = {0, 0};
    int32_t chosenDisplayWidth = 0;
    int32_t chosenDisplayHeight = 0;
    // 0 AUTO, 1 the desktop's size, 2 the chosen mode.
    int32_t displaySizeMode = 0;
    // The face the player chose in the Font menu (Shift-JIS); empty while none was chosen. Main
    // thread only.
    std::string chosenFontFace;

    // `PlayTimeReset` on the game thread and the System.dat write on the main thread both touch
    // the play time.
    std::atomic<int32_t> playTimeSeconds{0};
    // The clock value from which unsaved play time counts (engine start or PlayTimeReset).
    std::atomic<uint32_t> playTimeReferenceMs{0};

    // The play time so far and the whole seconds played since the reference, in unsigned clock
    // arithmetic so that the clock's wrap does not matter.
    int32_t playTimeNow() const {
        return playTimeSeconds + static_cast<int32_t>((platform::nowMs() - playTimeReferenceMs) / 1000);
    }
    uint8_t fullScreenToStore() const {
        return fullScreenForThisRun >= 0 && fullScreen == fullScreenForThisRun ? fullScreenStored : fullScreen.load();
    }
    void resetPlayTime() {
        playTimeSeconds = 0;
        playTimeReferenceMs = platform::nowMs();
    }
};

}  // namespace qeli::saved
