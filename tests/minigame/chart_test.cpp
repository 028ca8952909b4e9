// Reading note charts: the settings lines, note lines and what is passed over, the start delay, the
// default length, line ends, and the limits on absurd values.
#include "minigame/chart.h"

#include <gtest/gtest.h>

#include <string>

namespace qeli::minigame {
namespace {

Chart parse(const std::string& text) {
    return parseChart({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::vector<int32_t> times(const Chart& chart, int32_t lane) {
    std::vector<int32_t> result;
    for (const Note& note : chart.lanes[size_t(lane - 1)]) result.push_back(note.time);
    return result;
}

TEST(Chart, SettingsNotesAndTheStartDelay) {
    const Chart chart = parse(
        "BackGraphicType,3\r\nSoundFile,bgm\\song 1.ogg\n1,500,0\rStartDelay,1000\n\r2,500,1\r\n"
        "SuccessBorder,  7\n6,900,0\n3,0,0\n0,100,0\nrubbish\n5,-20\nStartDelay,-100\n4,300,0");
    EXPECT_EQ(chart.background, 3);
    EXPECT_EQ(chart.soundFile, "bgm\\song 1.ogg");
    EXPECT_EQ(chart.successBorder, 7);
    EXPECT_EQ(times(chart, 1), std::vector<int32_t>{500}) << "before the delay line";
    EXPECT_EQ(times(chart, 2), std::vector<int32_t>{1500});
    EXPECT_TRUE(chart.lanes[1][0].special);
    EXPECT_TRUE(times(chart, 3).empty()) << "time 0 is no note";
    EXPECT_EQ(times(chart, 4), std::vector<int32_t>{200});
    EXPECT_EQ(times(chart, 5), std::vector<int32_t>{980}) << "a note line without its flag";
    // No length given: the last delay, the largest time and five seconds.
    EXPECT_EQ(chart.totalTime, -100 + 500 + 5000);
}

TEST(Chart, AGivenLengthWinsAndNoChartHasNone) {
    EXPECT_EQ(parse("MusicTotalTime,60000\n1,90000,0").totalTime, 60000);
    EXPECT_EQ(parse("").totalTime, 5000);
    EXPECT_EQ(Chart{}.totalTime, 0);
}

TEST(Chart, AbsurdValuesAreHeldAndLanesCut) {
    std::string text = "StartDelay,99999999999999999999\n1,2147483647,0\nBackGraphicType,-99999999999\n";
    for (int i = 0; i < 1500; ++i) text += "2," + std::to_string(i + 1) + ",0\n";
    const Chart chart = parse(text);
    EXPECT_EQ(times(chart, 1), std::vector<int32_t>{INT32_MAX});
    EXPECT_EQ(chart.background, INT32_MIN);
    EXPECT_EQ(chart.lanes[1].size(), kMaxNotesPerLane);
    EXPECT_EQ(chart.lanes[1].back().time, INT32_MAX);
}

TEST(Chart, LongLinesAreReadInPiecesOfTheLineBuffer) {
    // 1023 characters of padding, then a note line: the original's buffer read it as a line.
    const Chart chart = parse(std::string(1023, 'x') + "3,700,0\n");
    EXPECT_EQ(times(chart, 3), std::vector<int32_t>{700});
}

}  // namespace
}  // namespace qeli::minigame
