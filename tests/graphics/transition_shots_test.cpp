// Transitions as the player sees them: a game run headless takes shots at chosen virtual times
// during a fade, an ordered dissolve, a band wipe and both rule-image modes, and each shot is
// compared, pixel by pixel, with the picture computed here from the two pictures and the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/engine_fixture.h"
#include "support/run_qeli.h"
#include "support/shot_pictures.h"

namespace qeli::graphics {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kRuleSide = 48;  // narrower than the frame: the columns beyond it change last

using testing::Colour;
using testing::mix;
using testing::writePicture;

uint32_t oldColour(int x, int y) { return uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 200; }
uint32_t newColour(int x, int y) { return uint32_t(255 - x * 4) << 16 | 100u << 8 | uint32_t(y * 5); }
uint32_t ruleColour(int x, int y) { return uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | uint32_t((x + y) * 2); }

int channel(uint32_t c, int shift) { return int(c >> shift & 0xFF); }

// The grey level of the rule picture: the mean of its channels; black where it does not reach.
int ruleLevel(int x, int y) {
    if (x >= kRuleSide || y >= kRuleSide) return 0;
    const uint32_t c = ruleColour(x, y);
    return (channel(c, 0) + channel(c, 8) + channel(c, 16)) / 3;
}

void expectShot(const std::string& file, const Colour& expected) {
    testing::expectShot(file, kWidth, kHeight, expected);
}

// The order of the pixels of a 4 x 4 cell in the ordered dissolve.
int dissolveRank(int dx, int dy) {
    static constexpr int kOrder[16][2] = {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}, {3, 3}, {1, 3}, {3, 1},
                                          {1, 0}, {1, 2}, {3, 0}, {3, 2}, {0, 1}, {2, 3}, {2, 1}, {0, 3}};
    for (int k = 0; k < 16; ++k)
        if (kOrder[k][0] == dx && kOrder[k][1] == dy) return k;
    return -1;
}

TEST(TransitionShots, StepsShownAtChosenTimesMatchTheirComputation) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    std::ofstream(game + "/default.ini") << "WindowSize=64,48\n";
    writePicture(game + "/old.bmp", kWidth, kHeight, oldColour);
    writePicture(game + "/new.bmp", kWidth, kHeight, newColour);
    writePicture(game + "/rule.bmp", kRuleSide, kRuleSide, ruleColour);
    // Effect level 2 and wait type 0: each transition starts after a Wait of 100 ms and lasts:
    // the fade 32 steps of 25 ms (100 to 900), the dissolve 16 of 40 (1000 to 1640), the band wipe
    // 16 bands of 4 pixels, 25 ms each (1740 to 2140), each rule transition 256 steps due every
    // 2 ms (2240 to 2752 and 2852 to 3364).
    std::ofstream(game + "/start.qls") << "GraphicLoad(1, \"old.bmp\")\nWait(100)\n"
                                          "DrawStop()\nGraphicLoad(1, \"new.bmp\")\nTransition(2, 100)\nWait(100)\n"
                                          "DrawStop()\nGraphicLoad(1, \"old.bmp\")\nTransition(1, 40, 3, 2, 60, 45)\nWait(100)\n"
                                          "DrawStop()\nGraphicLoad(1, \"new.bmp\")\nTransition(4, 50)\nWait(100)\n"
                                          "DrawStop()\nGraphicLoad(1, \"old.bmp\")\nUserTransition(1, \"rule.bmp\", 512)\nWait(100)\n"
                                          "DrawStop()\nGraphicLoad(1, \"new.bmp\")\nUserTransition(2, \"rule.bmp\", 512)\nWait(200)\n";
    std::ofstream(game + "/input.txt") << "237 shot fade6\n605 shot fade21\n1260 shot dissolve7\n1977 shot band10\n"
                                          "2341 shot hard51\n2953 shot soft102\n3500 shot end\n";
    auto run = testing::runQeliHeadless(game, {"--input", game + "/input.txt", "--screenshot-dir", scratch.file("shots")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string shots = scratch.file("shots/");

    // Fade step i of 32 weighs i x 8.
    expectShot(shots + "fade6.png", [](int x, int y) { return mix(oldColour(x, y), newColour(x, y), 48); });
    expectShot(shots + "fade21.png", [](int x, int y) { return mix(oldColour(x, y), newColour(x, y), 168); });
    // Seven of the sixteen cell positions, counted from the clip's top-left, show the new picture.
    expectShot(shots + "dissolve7.png", [](int x, int y) {
        const bool inClip = x >= 3 && x < 60 && y >= 2 && y < 45;
        return inClip && dissolveRank((x - 3) % 4, (y - 2) % 4) < 7 ? oldColour(x, y) : newColour(x, y);
    });
    // Right to left, ten bands of 4 pixels.
    expectShot(shots + "band10.png", [](int x, int y) { return x >= kWidth - 40 ? newColour(x, y) : oldColour(x, y); });
    expectShot(shots + "hard51.png", [](int x, int y) {
        return ruleLevel(x, y) + 51 > 254 ? oldColour(x, y) : newColour(x, y);
    });
    expectShot(shots + "soft102.png", [](int x, int y) {
        return mix(oldColour(x, y), newColour(x, y), std::clamp(ruleLevel(x, y) + 102 - 255, 0, 256));
    });
    expectShot(shots + "end.png", newColour);
}

}  // namespace
}  // namespace qeli::graphics
