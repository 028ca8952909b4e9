/*
 * Converts per-mille volumes to centibel levels and those to amplitude gains.
 */
#include "sound/volume.h"

#include <algorithm>
#include <cmath>

namespace qeli::sound {

int32_t centibelsOf(int32_t perMille, bool logCurve) {
    if (perMille <= 0) return kSilentCentibels;
    double x = std::min(perMille, 1000) / 1000.0;
    // At 100 per mille the log curve gives -2500 and the linear one -9000.
    double level = logCurve ? std::log10(x * 10000) * 0.25 * 10000 - 10000 : x * 10000 - 10000;
    return std::clamp(int32_t(level), kSilentCentibels, 0);
}

float gainOf(int32_t centibels) {
    if (centibels <= kSilentCentibels) return 0.0f;
    return float(std::pow(10.0, std::min(centibels, 0) / 2000.0));
}

}  // namespace qeli::sound
