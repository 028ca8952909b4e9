// The note chart of the rhythm minigame: a text file of settings lines and note lines (lane, time in
// milliseconds, special flag). Any bytes give a chart: lines that mean nothing are passed over, and
// each lane keeps at most 1000 notes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qeli::minigame {

inline constexpr int32_t kLaneCount = 5;
inline constexpr size_t kMaxNotesPerLane = 1000;

struct Note {
    int32_t time = 0;  // milliseconds from the start of the music, start delay included
    bool special = false;
};

struct Chart {
    int32_t background = 0;  // 1-6; any other number shows the first background
    std::string soundFile;
    int32_t successBorder = 0;
    int32_t totalTime = 0;  // milliseconds the round lasts
    std::array<std::vector<Note>, kLaneCount> lanes;
};

Chart parseChart(std::span<const uint8_t> bytes);

}  // namespace qeli::minigame
