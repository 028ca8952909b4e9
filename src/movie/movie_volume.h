// The movie's volume as the mixer takes it, in hundredths of a decibel (0 full, -10000 silent): its
// own curve, not the sound commands' one, and the ten steps of the fade at a movie's end.
#pragma once

#include <cstdint>

namespace qeli::movie {

inline constexpr int32_t kFadeSteps = 10;
inline constexpr uint32_t kFadeStepMs = 50;

// Volume 0 is silent; otherwise linear (volume x 10 - 10000) or, with the game's log curve, a third
// of the common logarithm (log10(volume) / 3 x 10000 - 10000). Limited to the mixer's range.
int32_t movieCentibels(int32_t volume, bool logCurve);

// Step `n` of the fade (10 down to 1): volume x n - 10000, linear whatever the curve; step 0 is silent.
int32_t fadeCentibels(int32_t volume, int32_t n);

}  // namespace qeli::movie
