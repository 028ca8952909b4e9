// The shake's steps and their time.
#include "graphics/shake.h"

#include <gtest/gtest.h>

namespace qeli::graphics {
namespace {

// Types 1 to 4 give four alternating offsets of the amplitude (vertical, horizontal and the two
// diagonals), types 5 and 6 give twelve, and types 0 and 7 none.
TEST(Shake, OffsetsFollowTheTypeAndAmplitude) {
    using V = std::vector<ShakeOffset>;
    EXPECT_EQ(shakeOffsets(1, 5), (V{{0, 5}, {0, -5}, {0, 5}, {0, -5}}));
    EXPECT_EQ(shakeOffsets(2, 3), (V{{3, 0}, {-3, 0}, {3, 0}, {-3, 0}}));
    EXPECT_EQ(shakeOffsets(3, 4), (V{{4, -4}, {-4, 4}, {4, -4}, {-4, 4}}));
    EXPECT_EQ(shakeOffsets(4, 4), (V{{-4, -4}, {4, 4}, {-4, -4}, {4, 4}}));
    // Halves and quarters truncate toward zero: 7 gives 3 and 1, -7 gives -3 and -1.
    const V five = shakeOffsets(5, 7);
    ASSERT_EQ(five.size(), 12u);
    EXPECT_EQ(five[0], (ShakeOffset{-3, -3}));
    EXPECT_EQ(five[4], (ShakeOffset{-1, -1}));
    EXPECT_EQ(five[8], (ShakeOffset{-3, 1}));
    EXPECT_EQ(shakeOffsets(5, -7)[0], (ShakeOffset{3, 3}));
    const V six = shakeOffsets(6, 7);
    ASSERT_EQ(six.size(), 12u);
    EXPECT_EQ(six[9], (ShakeOffset{0, -7}));
    EXPECT_EQ(six[10], (ShakeOffset{-3, 7}));
    EXPECT_TRUE(shakeOffsets(0, 5).empty());
    EXPECT_TRUE(shakeOffsets(7, 5).empty());
}

TEST(Shake, StepTimes) {
    struct Case {
        int32_t type, time, waitType, step;
    };
    const Case cases[] = {
        {1, -1, 0, 100}, {4, -1, 0, 100}, {5, -1, 0, 50}, {6, 80, 0, 80},
        // Wait type 1 spreads the time over the steps.
        {1, 100, 1, 25}, {1, -1, 1, 25}, {5, 120, 1, 10}, {2, 0, 1, 0}, {6, -1, 1, 4},
    };
    // Wait type 1 divides the time by the step count, truncating: type 1 spreads 100 ms over 4
    // steps as 25, and type 5 spreads 120 ms over 12 as 10.
    for (const Case& c : cases)
        EXPECT_EQ(shakeStepTime(c.type, c.time, c.waitType), c.step) << c.type << " " << c.time << " " << c.waitType;
}

}  // namespace
}  // namespace qeli::graphics
