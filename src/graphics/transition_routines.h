// The transition routines: each draws the steps that take the frame surface from the old picture to
// the new one within the clip rectangle, paced by the pacer, and returns early when it says so.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/surface.h"
#include "graphics/transition_pacing.h"
#include "script/random_generator.h"

namespace qeli::graphics {

// What every routine works with.
struct TransitionStage {
    Surface& frame;        // what the player sees; each step draws into it
    const Surface& old;    // the picture shown when the transition began
    const Surface& fresh;  // the layers composed anew
    Rect clip;
    int32_t time;  // scaled by the effect level
    int32_t level;
    int32_t waitType;
    TransitionPacer& pacer;
    script::RandomGenerator& random;
    // Set while weather particles fall: the fade composes the new picture again before each step
    // (under the layer lock) so that they go on moving.
    std::function<void()> recompose = {};
};

// The steps and step time of a fade paced step by step (wait type 0): 2^shift steps.
struct FadeSteps {
    int32_t shift;
    uint32_t stepMs;
};
FadeSteps fadeSteps(int32_t time, int32_t level);

// The band and step time of the band wipes (types 3-6), the blended wipes (15-18) and the split and
// centre wipes (23-28) for a clip extent (its width, or height for the vertical ones).
struct Bands {
    int32_t band;
    int32_t stepMs;
};
Bands bandWipeBands(int32_t time, int32_t level, int32_t waitType);
Bands blendedWipeBands(int32_t time, int32_t level, int32_t waitType);
Bands splitWipeBands(int32_t time, int32_t level, int32_t waitType, int32_t extent);

// The order in which the blocks of a block dissolve are copied: 0 .. count - 1 shuffled as the C
// library's generator shuffles them.
std::vector<int32_t> shuffledBlocks(int32_t count, script::RandomGenerator& random);

void fade(TransitionStage& stage);
void orderedDissolve(TransitionStage& stage);
void blinds(TransitionStage& stage, int32_t type);
void blockDissolve(TransitionStage& stage, int32_t blockSize);
void bandWipe(TransitionStage& stage, int32_t type);
void softWipe(TransitionStage& stage, int32_t type);
void blendedWipe(TransitionStage& stage, int32_t type);
void splitWipe(TransitionStage& stage, int32_t type);
void centreWipe(TransitionStage& stage, int32_t type);
void quarterSlide(TransitionStage& stage, int32_t type);
void push(TransitionStage& stage, int32_t type);
// Mode 1 hard edge, 2 soft edge.
void ruleTransition(TransitionStage& stage, const Surface& rule, int32_t mode);

}  // namespace qeli::graphics
