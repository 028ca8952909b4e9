/*
 * Maps a per-mille volume to centibels clamped to the range -10000 to 0.
 */
#include "movie/movie_volume.h"

#include <algorithm>
#include <cmath>

namespace qeli::movie {

namespace {

constexpr int32_t kSilent = -10'000;

int32_t limited(double centibels) { return int32_t(std::clamp(centibels, double(kSilent), 0.0)); }

}  // namespace

int32_t movieCentibels(int32_t volume, bool logCurve) {
    if (volume <= 0) return kSilent;
    // Example: volume 100 on the log curve gives 2/3 x 10000 - 10000, truncated to -3333; linear
    // gives -9000.
    return logCurve ? limited(std::log10(double(volume)) / 3 * 10'000 - 10'000) : limited(double(volume) * 10 - 10'000);
}

int32_t fadeCentibels(int32_t volume, int32_t n) {
    if (n <= 0) return kSilent;
    return limited(double(volume) * n - 10'000);
}

}  // namespace qeli::movie
