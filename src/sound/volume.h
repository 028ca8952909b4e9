// Volumes: per mille in the script, hundredths of a decibel at the mixer (0 full, -10000 silent),
// and the gain factor the mixer multiplies by.
#pragma once

#include <cstdint>

namespace qeli::sound {

inline constexpr int32_t kSilentCentibels = -10'000;

// A per-mille volume as hundredths of a decibel: linear in the volume, or (with the log curve chosen
// by the game's settings) a quarter of its common logarithm.
int32_t centibelsOf(int32_t perMille, bool logCurve);

// The amplitude factor of a level in hundredths of a decibel; 0 at the silent level.
float gainOf(int32_t centibels);

}  // namespace qeli::sound
