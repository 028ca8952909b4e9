// The rules of one round of the rhythm minigame, apart from its pictures: where the notes are on
// the screen at a time, which lane keys went down since the last tick, and the judging of each
// lane's next note against the clock. The command (play_music.cpp) draws what it says.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigame/chart.h"

namespace qeli::minigame {

// A note can be hit while the music is less than this far from its time either way.
inline constexpr int64_t kJudgingWindowMs = 150;

enum class Judgement { None, Hit, Miss };

// Where lane `lane` (0-4) draws a note at screen row `y`: the lanes fan out towards the bottom.
int32_t laneX(int32_t lane, int32_t y);
// The starting row of a note on the note field (layer 10), above its top by its time scaled down.
int32_t noteFieldY(int32_t lane, int32_t time, int32_t divisor);
// The note field's row at `elapsed` milliseconds of music.
int32_t fieldPosition(int64_t elapsedMs, int32_t divisor);

// Keys count only on the tick they go down: one held since the last tick does not hit again.
class LaneKeys {
public:
    // Which lanes' keys are down now gives which went down since the last call.
    std::array<bool, kLaneCount> pressed(const std::array<bool, kLaneCount>& down);

private:
    std::array<bool, kLaneCount> m_wasDown{};
};

class Round {
public:
    explicit Round(const Chart& chart);

    // One tick: judges each lane's next note at `elapsed` ms of music with the keys that went down.
    std::array<Judgement, kLaneCount> judge(int64_t elapsedMs, const std::array<bool, kLaneCount>& pressed);
    bool wasHit(int32_t lane, size_t note) const { return m_hit[size_t(lane)][note] != 0; }

    int32_t hits() const { return m_hits; }
    int32_t misses() const { return m_misses; }

private:
    std::array<std::vector<Note>, kLaneCount> m_notes;
    std::array<std::vector<uint8_t>, kLaneCount> m_hit;
    std::array<size_t, kLaneCount> m_next{};
    int32_t m_hits = 0;
    int32_t m_misses = 0;
};

}  // namespace qeli::minigame
