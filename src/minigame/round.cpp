/*
 * Computes where notes sit on screen and judges a round's notes against the music clock. LaneKeys
 * turns held-key states into presses that last one tick, and the caller passes those with the
 * elapsed time to Round::judge. judge keeps a cursor per lane in m_next, moving it past each note
 * it marks hit or missed and counting both; wasHit reads the per-note flags it sets.
 */
#include "minigame/round.h"

#include <algorithm>

namespace qeli::minigame {

int32_t laneX(int32_t lane, int32_t y) {
    switch (lane) {
    // Lane 2 is fixed at x 607, and the others move away from it as y grows; at y 0, lane 0 is at
    // 367 and lane 4 at 848.
    case 0: return y * 152 / 676 + 367;
    case 1: return y * 81 / 650 + 487;
    case 2: return 607;
    case 3: return 731 - y * 81 / 650;
    default: return 848 - y * 152 / 676;
    }
}

int32_t noteFieldY(int32_t lane, int32_t time, int32_t divisor) {
    // Each lane's sheet meets the judging line at a different height.
    static constexpr int32_t kOffset[kLaneCount] = {34, 3, 0, 3, 34};
    const int64_t shifted = int64_t{time} - kOffset[lane];
    // The subtraction is done in 64 bits, and a divisor of 0 or less counts as 1. Example: lane 0,
    // time 1034, divisor 10 gives -(1000 / 10) = -100.
    return static_cast<int32_t>(-(shifted / std::max(divisor, 1)));
}

int32_t fieldPosition(int64_t elapsedMs, int32_t divisor) {
    // Unsigned, as the original divides: the clock never runs backwards within a round.
    const uint32_t elapsed = static_cast<uint32_t>(std::max<int64_t>(elapsedMs, 0));
    // A negative clock counts as 0, so the field starts at row 536; 2000 ms at divisor 4 gives 500
    // + 536 = 1036.
    return static_cast<int32_t>(elapsed / uint32_t(std::max(divisor, 1)) + 536);
}

std::array<bool, kLaneCount> LaneKeys::pressed(const std::array<bool, kLaneCount>& down) {
    std::array<bool, kLaneCount> edges{};
    for (size_t i = 0; i < kLaneCount; ++i) edges[i] = down[i] && !m_wasDown[i];
    m_wasDown = down;
    return edges;
}

Round::Round(const Chart& chart) : m_notes(chart.lanes) {
    for (size_t i = 0; i < kLaneCount; ++i) m_hit[i].assign(m_notes[i].size(), 0);
}

std::array<Judgement, kLaneCount> Round::judge(int64_t elapsed, const std::array<bool, kLaneCount>& pressed) {
    std::array<Judgement, kLaneCount> result{};
    for (size_t lane = 0; lane < kLaneCount; ++lane) {
        // Only a lane's next note is judged, so each lane gives at most one judgement a tick, and
        // an empty lane gives None.
        if (m_next[lane] >= m_notes[lane].size()) continue;
        const int64_t time = m_notes[lane][m_next[lane]].time;
        // At exactly time + 150 the note is neither hittable nor missed yet.
        if (elapsed > time + kJudgingWindowMs) {
            ++m_misses;
            result[lane] = Judgement::Miss;
            ++m_next[lane];
        } else if (elapsed > time - kJudgingWindowMs && elapsed < time + kJudgingWindowMs && pressed[lane]) {
            ++m_hits;
            m_hit[lane][m_next[lane]] = 1;
            result[lane] = Judgement::Hit;
            ++m_next[lane];
        }
    }
    return result;
}

}  // namespace qeli::minigame
