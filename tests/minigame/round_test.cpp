// Judging a round: the window around a note's time, misses, key edges, and where notes are drawn.
#include "minigame/round.h"

#include <gtest/gtest.h>

namespace qeli::minigame {
namespace {

// Every lane gets one plain note at the same time, so all five lanes judge alike; the tests check
// lane index 2 and expect totals of 5 or 0.
Chart oneNotePerLane(int32_t time) {
    Chart chart;
    for (auto& lane : chart.lanes) lane.push_back({time, false});
    return chart;
}

// kNone has every lane up and kAll has all five lanes down.
constexpr std::array<bool, kLaneCount> kNone{};
constexpr std::array<bool, kLaneCount> kAll{true, true, true, true, true};

// For a note at 1000, a press hits only strictly inside 850 to 1150. Without a press nothing is
// judged until 1151, when the note becomes a miss; at 1150 it is still None.
TEST(Round, TheWindowIsOpenOnBothSidesAndMissesComeAfterIt) {
    struct Case {
        int64_t elapsed;
        bool pressed;
        Judgement expected;
    };
    const Case cases[] = {
        {850, true, Judgement::None},  {851, true, Judgement::Hit},   {1149, true, Judgement::Hit},
        {1150, true, Judgement::None}, {1150, false, Judgement::None}, {1151, false, Judgement::Miss},
        {1000, false, Judgement::None},
    };
    for (const Case& c : cases) {
        Round round(oneNotePerLane(1000));
        const auto judged = round.judge(c.elapsed, c.pressed ? kAll : kNone);
        EXPECT_EQ(judged[2], c.expected) << c.elapsed << (c.pressed ? " pressed" : "");
        EXPECT_EQ(round.hits(), c.expected == Judgement::Hit ? 5 : 0);
        EXPECT_EQ(round.misses(), c.expected == Judgement::Miss ? 5 : 0);
    }
}

// The press at 1050 hits only the first note, leaving the note at 1100. At 1300, with no press,
// that note is past its window and counts as a miss; after that the lane has nothing left to
// judge.
TEST(Round, EachTickJudgesOnlyTheNextNoteOfALane) {
    Chart chart;
    chart.lanes[0] = {{1000, false}, {1100, false}};
    Round round(chart);
    std::array<bool, kLaneCount> lane1{true};
    EXPECT_EQ(round.judge(1050, lane1)[0], Judgement::Hit);
    EXPECT_TRUE(round.wasHit(0, 0));
    EXPECT_FALSE(round.wasHit(0, 1));
    EXPECT_EQ(round.judge(1300, kNone)[0], Judgement::Miss);
    EXPECT_EQ(round.judge(1310, lane1)[0], Judgement::None) << "no notes left";
    EXPECT_EQ(round.hits(), 1);
    EXPECT_EQ(round.misses(), 1);
}

// LaneKeys remembers the previous tick's keys and reports only lanes that went from up to down, so
// a key held across ticks reports nothing until it is released and pressed again.
TEST(Round, AKeyCountsOnlyOnTheTickItGoesDown) {
    LaneKeys keys;
    std::array<bool, kLaneCount> zDown{true};
    EXPECT_EQ(keys.pressed(zDown), zDown);
    EXPECT_EQ(keys.pressed(zDown), kNone) << "held since the last tick";
    EXPECT_EQ(keys.pressed(kNone), kNone);
    EXPECT_EQ(keys.pressed(zDown), zDown);
}

// Each lane's x grows with the note's field distance at its own rate, from 152 + 367 for lane 0 at
// 676 to 848 - 1 for lane 4 at 5.
TEST(Round, NotesFanOutAlongTheirLanes) {
    EXPECT_EQ(laneX(0, 676), 152 + 367);
    EXPECT_EQ(laneX(1, 650), 81 + 487);
    EXPECT_EQ(laneX(2, 300), 607);
    EXPECT_EQ(laneX(3, 100), 731 - 12);
    EXPECT_EQ(laneX(4, 5), 848 - 1);
    // y = -((time - k) / divisor), truncating toward zero; k by lane.
    EXPECT_EQ(noteFieldY(0, 1000, 6), -161);
    EXPECT_EQ(noteFieldY(1, 1000, 6), -166);
    EXPECT_EQ(noteFieldY(2, 1000, 6), -166);
    EXPECT_EQ(noteFieldY(4, 20, 6), 2);
    EXPECT_EQ(fieldPosition(1000, 6), 166 + 536);
    // The note meets the judging row 536 + its lane's offset when the music reaches its time.
    EXPECT_EQ(noteFieldY(2, 6000, 6) + fieldPosition(6000, 6), 536);
}

}  // namespace
}  // namespace qeli::minigame
