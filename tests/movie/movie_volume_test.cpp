// The movie volume as the mixer takes it: its own curves, and the fade's linear steps.
#include <gtest/gtest.h>

#include "movie/movie_volume.h"

namespace qeli::movie {
namespace {

TEST(MovieVolume, CurvesAndFadeSteps) {
    struct Case {
        int32_t volume;
        bool logCurve;
        int32_t centibels;
    };
    for (const Case& c : {Case{0, false, -10'000}, Case{0, true, -10'000}, Case{1000, false, 0}, Case{1000, true, 0},
                          Case{500, false, -5'000}, Case{100, true, -3'333}, Case{10, true, -6'666},
                          Case{1, true, -10'000}, Case{-20, false, -10'000}, Case{5000, true, 0},
                          Case{5000, false, 0}})
        EXPECT_EQ(movieCentibels(c.volume, c.logCurve), c.centibels) << c.volume << (c.logCurve ? " log" : "");
    // Volume 500: -5000 at the first step, 500 less loud each step, then silence.
    EXPECT_EQ(fadeCentibels(500, 10), -5'000);
    EXPECT_EQ(fadeCentibels(500, 1), -9'500);
    EXPECT_EQ(fadeCentibels(500, 0), -10'000);
    EXPECT_EQ(fadeCentibels(1000, 10), 0);
    EXPECT_EQ(fadeCentibels(3000, 10), 0) << "never above full";
}

}  // namespace
}  // namespace qeli::movie
