// The fade (type 2): a cross-fade from the old picture to the new one, paced step by step from the
// step table at wait type 0 and by the clock above it.
#include <algorithm>

#include "graphics/renderer.h"
#include "graphics/transition_pixels.h"
#include "graphics/transition_routines.h"

namespace qeli::graphics {

namespace {

// The smallest time of each step count from 256 steps down, per effect level; below the last
// threshold the fewest steps are taken.
struct FadeRow {
    int32_t above;  // more steps when the time is above this
    int32_t shift;
};

// The step time of 2^shift steps is the time divided by 2^(shift - 3): the fade lasts about 8 x time.
uint32_t stepTimeOf(uint32_t time, int32_t shift) {
    return shift >= 3 ? time >> (shift - 3) : time << (3 - shift);
}

FadeSteps fromTable(int32_t time, const FadeRow* rows, size_t count, int32_t fewest) {
    for (size_t i = 0; i < count; ++i)
        if (time > rows[i].above) return {rows[i].shift, stepTimeOf(uint32_t(time), rows[i].shift)};
    return {fewest, stepTimeOf(uint32_t(time), fewest)};
}

// 16 ms between frames of the fade that follows the clock.
constexpr uint32_t kClockFramePeriodMs = 16;

void fadeByClock(TransitionStage& s) {
    const auto time = static_cast<uint32_t>(std::max(s.time, 1));
    int32_t level = 0;
    uint32_t lastFrame = 0;
    while (level < kFullWeight) {
        const uint32_t due = uint32_t((uint64_t(level) + 1) * time / kFullWeight);
        if (!s.pacer.sleepUntil(std::max(due, lastFrame + kClockFramePeriodMs))) return;
        lastFrame = s.pacer.elapsed();
        // Levels whose time has passed are skipped.
        const auto reached = static_cast<int32_t>(std::min<uint64_t>(uint64_t(lastFrame) * kFullWeight / time, kFullWeight));
        level = std::max(level + 1, reached);
        s.pacer.show([&] {
            if (s.recompose) s.recompose();
            blendRect(s.frame, s.old, s.fresh, s.clip, level);
            return s.clip;
        });
        if (!s.pacer.goOn()) return;
    }
}

}  // namespace

FadeSteps fadeSteps(int32_t time, int32_t level) {
    static constexpr FadeRow kLevel0[] = {{4224, 8}, {2112, 7}, {1056, 6}, {528, 5}, {264, 4}, {65, 3}};
    static constexpr FadeRow kLevel1[] = {{2048, 8}, {1024, 7}, {512, 6}, {256, 5}, {128, 4}, {31, 3}};
    static constexpr FadeRow kLevel2[] = {{512, 8}, {256, 7}, {128, 6}, {64, 5}, {32, 4}};
    switch (level) {
    case 0: return fromTable(time, kLevel0, std::size(kLevel0), 2);
    case 1: return fromTable(time, kLevel1, std::size(kLevel1), 2);
    case 2: return fromTable(time, kLevel2, std::size(kLevel2), 3);
    default: return {3, uint32_t(time)};
    }
}

void fade(TransitionStage& s) {
    if (s.waitType >= 1) return fadeByClock(s);
    const FadeSteps steps = fadeSteps(s.time, s.level);
    const int32_t count = 1 << steps.shift;
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t weight = i * kFullWeight >> steps.shift;
        const bool goOn = s.pacer.step(
            [&] {
                if (s.recompose) s.recompose();
                blendRect(s.frame, s.old, s.fresh, s.clip, weight);
                return s.clip;
            },
            steps.stepMs, 0);
        if (!goOn) return;
    }
}

}  // namespace qeli::graphics
