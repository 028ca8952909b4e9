// The engine's text windows and the settings of text output: the current text window, the name
// window, the text-window group, the already-read colour, the speeds and the character wait
// total, the already-no-wait switch and the line-head characters. One per engine, game thread only
// (the text speed is the player's preference, which the menu changes).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/layer_set.h"
#include "text/text_colours.h"

namespace qeli::text {

inline constexpr size_t kWindowGroupSize = 16;
inline constexpr int32_t kDefaultTextWindow = 10;

class TextWindows {
public:
    // The text speed is the preference System.dat keeps; the line-head characters are the game's
    // setting (Shift-JIS), read when the game's settings are.
    TextWindows(std::atomic<int32_t>& textSpeed, const std::string& lineHeadCharacters)
        : m_textSpeed(textSpeed), m_lineHead(lineHeadCharacters) {}

    // A run of the scripts starts writing into layer 10, which belongs to the group.
    void startRun();

    // The layer the single-text output writes into: the current window, or when that number names
    // no layer, the one last found by `TextWindowSet`.
    graphics::Layer* currentLayer(graphics::LayerSet& set) const;
    int32_t currentWindow() const { return m_current; }
    // Makes `number` the current window; it is remembered as found when the layer exists.
    void setCurrentWindow(int32_t number, bool found);
    int32_t nameWindow = 0;

    const std::vector<int32_t>& group() const { return m_group; }
    // Replaces the group; layers past the sixteenth are left out.
    void setGroup(std::vector<int32_t> layers);

    int32_t textSpeed() const { return m_textSpeed.load(std::memory_order_relaxed); }
    void setTextSpeed(int32_t ms) { m_textSpeed = ms; }

    // Whether a two-byte character is one that must not start a line.
    bool isLineHead(std::string_view character) const;

    int32_t alreadyReadColour = kDefaultColour;  // -1: already-read text keeps its colour
    int32_t autoSpeed = 1000;
    int32_t autoCharacterWait = 0;
    // What the auto-mode waits added since the last key wait (which reads and clears it).
    int32_t characterWaitTotal = 0;
    bool alreadyNoWait = false;

    // What the first step of the running output command decided for the steps after it.
    struct OutputRun {
        bool switchedDrawStop = false;  // the text is shown whole inside a draw-stop of its own
        int32_t wheelSnapshot = 0;
        bool alreadyReadColouring = false;
    } output;

    // History colours: stored for the history view.
    std::array<int32_t, 2> historyColours{kDefaultColour, kDefaultColour};
    bool historyColouring = false;

private:
    std::atomic<int32_t>& m_textSpeed;
    const std::string& m_lineHead;
    int32_t m_current = kDefaultTextWindow;
    int32_t m_lastFound = kDefaultTextWindow;
    std::vector<int32_t> m_group;
};

}  // namespace qeli::text
