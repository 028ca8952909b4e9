// The history view's arithmetic as tables: the scroll bar's thumb for a page index and for a drag,
// and the eleven placements of the voice icon.
#include <gtest/gtest.h>

#include "interaction/history_geometry.h"

namespace qeli::interaction {
namespace {

// Travel 100 to 300 with a thumb 20 high: centres 110 to 290, T = 180.
constexpr ThumbTrack kTrack{100, 300, 20};

TEST(HistoryGeometryTest, TheThumbStaysWithinItsIndexShareElseJumps) {
    struct Case {
        int32_t centre, index, newest, expected;
    } cases[] = {
        {0, 0, 9, 110},      // index 0: top + e
        {0, 9, 9, 290},      // newest: bottom - e
        {0, 3, 9, 160},      // top + 3 x 180 / 9
        {170, 3, 9, 170},    // within 160..180: stays where a drag left it
        {180, 3, 9, 160},    // the share's end belongs to the next index
        {0, 1, 9, 120},      // top + 180 / 9
        {0, 1, 1000, 110},   // top + 0, clamped to top + e
        {250, 0, 0, 110},    // a single page: the top
        {0, 2, 3, 220},      // truncated: 100 + 360 / 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbCentre(kTrack, c.centre, c.index, c.newest), c.expected)
            << c.centre << " " << c.index << "/" << c.newest;
}

TEST(HistoryGeometryTest, ADraggedThumbFollowsTheCursorAndPicksItsPage) {
    struct Case {
        int32_t y, newest, centre, index;
    } cases[] = {
        {50, 9, 110, 0},     // above the travel
        {400, 9, 290, 9},    // below it
        {200, 9, 200, 5},    // (200 - 100) / 180 x 9 = 5
        {199, 9, 199, 4},    // 4.95 truncated
        {200, 0, 200, 0},    // a single page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbDragCentre(kTrack, c.y), c.centre) << c.y;
        EXPECT_EQ(thumbIndexAt(kTrack, c.y, c.newest), c.index) << c.y << "/" << c.newest;
    }
    // A travel no longer than the thumb leaves every drag on the first page.
    EXPECT_EQ(thumbIndexAt({100, 110, 20}, 105, 9), 0);
}

TEST(HistoryGeometryTest, TheVoiceIconGoesWhereItsTypeSays) {
    // A page 400 wide whose text ends 100 down; the first line ends at 250, the last character at 180.
    IconPlacement p{0, 3, -2, 24, 16, 400, 100, 250, 180};
    const IconPoint expected[] = {
        {0, 0}, {0, 42}, {0, 89}, {400, 0}, {400, 42}, {400, 84},
        {250, 0}, {180, 84}, {-24, 0}, {-24, 42}, {-24, 84},
    };
    for (int32_t type = 0; type <= 10; ++type) {
        p.type = type;
        EXPECT_EQ(iconPosition(p), (IconPoint{expected[type].x + 3, expected[type].y - 2})) << type;
    }
    p.type = 11;
    EXPECT_EQ(iconPosition(p), (IconPoint{3, -2}));
}

}  // namespace
}  // namespace qeli::interaction
