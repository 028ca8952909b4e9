// The program's icon is a shape, not a square: transparent corners, an opaque body with the bubble
// lighter than the ground, and smoothed edges.
#include <gtest/gtest.h>

#include "platform/program_icon.h"

namespace qeli::platform {
namespace {

TEST(ProgramIcon, IsABubbleOnARoundedSquare) {
    IconPicture icon = programIcon(64);
    ASSERT_EQ(icon.pixels.size(), 64u * 64u);
    auto at = [&](int x, int y) { return icon.pixels[size_t(y) * 64 + size_t(x)]; };
    auto alpha = [](uint32_t p) { return p >> 24; };
    EXPECT_EQ(alpha(at(0, 0)), 0u) << "rounded corner";
    EXPECT_EQ(alpha(at(63, 63)), 0u);
    EXPECT_EQ(at(32, 60), 0xFF3B3F8Fu) << "the ground below the bubble";
    EXPECT_EQ(at(40, 20), 0xFFFFFFFFu) << "inside the bubble";
    bool smoothed = false;
    for (uint32_t p : icon.pixels) smoothed = smoothed || (alpha(p) > 0 && alpha(p) < 255);
    EXPECT_TRUE(smoothed);
}

}  // namespace
}  // namespace qeli::platform
