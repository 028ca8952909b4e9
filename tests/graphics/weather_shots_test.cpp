// Snow and the shake as the player sees them: a game run headless takes shots at chosen virtual
// times, and each is compared, pixel by pixel, with the picture computed here from the rules of
// spawning and motion (the frame thread's C generator from its first draw, a frame every 16 ms).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "graphics/cell_table.h"
#include "graphics/graphic_container.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/shot_pictures.h"

namespace qeli::graphics {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kInterval = 150;
// The flake of weather layer i is a square of kSize[i] pixels in kColour[i].
constexpr int kSize[2] = {3, 5};
constexpr uint32_t kColour[2] = {0xE01010, 0x10C020};

struct CRand {
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
};

struct Flake {
    double x, y, vx, vy;
};

// The flakes of both layers after the frames up to `timeMs` at effect level 2, where every frame
// moves them by its 16 ms.
std::array<std::vector<Flake>, 2> snowAt(int timeMs) {
    std::array<std::vector<Flake>, 2> layers;
    CRand rand;
    int countdown = 0;
    for (int frame = 16; frame <= timeMs; frame += 16) {
        countdown -= 16;
        int spawned = 0;
        while (countdown < 1) countdown += kInterval, ++spawned;
        for (int i = 0; i < 2; ++i)
            for (int n = 0; n < spawned; ++n) {
                const double x = rand.next() % kWidth, vy = 0.05 / (i + 1);
                const int divisor = rand.next() % 10 - 5;
                layers[size_t(i)].push_back({x, double(-kSize[i]), divisor ? vy * 0.5 / divisor : 0, vy});
            }
        for (auto& flakes : layers) {
            for (Flake& f : flakes) f.x += f.vx * 16, f.y += f.vy * 16;
            std::erase_if(flakes, [](const Flake& f) { return std::trunc(f.y) > kHeight; });
        }
    }
    return layers;
}

testing::Colour snowPicture(int timeMs) {
    auto layers = snowAt(timeMs);
    return [layers](int x, int y) {
        uint32_t colour = 0xFFFFFF;
        for (int i = 0; i < 2; ++i)
            for (const Flake& f : layers[size_t(i)]) {
                const int left = int(std::trunc(f.x)), top = int(std::trunc(f.y));
                if (x >= left && x < left + kSize[i] && y >= top && y < top + kSize[i]) colour = kColour[i];
            }
        return colour;
    };
}

void writeFlakes(const std::string& path) {
    const auto colour = testing::bmpPicture(8, 5, [](int x, int) { return x < 3 ? kColour[0] : kColour[1]; });
    const std::vector<CellRecord> cells = {CellRecord{{0, 0, 3, 3, 100, 0, 0, 0}}, CellRecord{},
                                           CellRecord{{3, 0, 5, 5, 100, 0, 0, 0}}};
    testing::writeFile(path, writeContainer(0, colour, {}, encodeCellTable(cells)));
}

class WeatherShots : public ::testing::Test {
protected:
    std::string game() {
        const std::string folder = scratch.file("game");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/default.ini") << "WindowSize=64,48\n";
        return folder;
    }
    void play(const std::string& folder, const std::string& script, const std::string& input) {
        std::ofstream(folder + "/start.qls") << script;
        std::ofstream(folder + "/input.txt") << input;
        auto run = testing::runQeliHeadless(folder, {"--input", folder + "/input.txt", "--screenshot-dir", shots()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::string shots() { return scratch.file("shots"); }

    testing::ScratchFolder scratch;
};

TEST_F(WeatherShots, SnowFallsAsItsRulesSay) {
    const std::string folder = game();
    writeFlakes(folder + "/flakes.qlg");
    // Six parameters start nothing; the seventh and eighth name the weather layers.
    play(folder,
         "TransitionMode(1)\nSnowEffect(\"flakes.qlg\", 150, 0, 0, 64, 48)\n"
         "SnowEffect(\"flakes.qlg\", 150, 0, 0, 64, 48, 5, 6)\nWait(3000)\n",
         "500 shot early\n1205 shot middle\n2999 shot late\n");
    for (auto [name, time] : {std::pair{"early", 500}, {"middle", 1205}, {"late", 2999}}) {
        SCOPED_TRACE(name);
        const auto flakes = snowAt(time);
        ASSERT_GT(flakes[0].size() + flakes[1].size(), 2u) << "a picture with flakes on it";
        testing::expectShot(shots() + "/" + name + ".png", kWidth, kHeight, snowPicture(time));
    }
}

TEST_F(WeatherShots, FlakesGoOnFallingThroughAFade) {
    const std::string folder = game();
    writeFlakes(folder + "/flakes.qlg");
    // At 1000 the picture is frozen and faded anew in 32 steps of 25 ms: step 6, shown at 1125,
    // mixes the frozen picture with the flakes as they are by then at 6 x 8 / 256.
    play(folder,
         "TransitionMode(1)\nSnowEffect(\"flakes.qlg\", 150, 0, 0, 64, 48, 5, 6)\nWait(1000)\n"
         "DrawStop()\nTransition(2, 100)\nWait(2000)\n",
         "1135 shot fading\n");
    const testing::Colour frozen = snowPicture(1000), falling = snowPicture(1125);
    ASSERT_NE(snowAt(1000)[0].front().y, snowAt(1125)[0].front().y) << "they have moved meanwhile";
    testing::expectShot(shots() + "/fading.png", kWidth, kHeight,
                        [&](int x, int y) { return testing::mix(frozen(x, y), falling(x, y), 48); });
}

// Diagonal stripes, so that a shift in either direction shows.
uint32_t stripes(int x, int y) { return ((x + y) / 4) % 2 ? 0x2050A0 : 0xF0E0D0; }

TEST_F(WeatherShots, EffectShakesThePictureOnBlackAndPutsItBack) {
    const std::string folder = game();
    testing::writePicture(folder + "/picture.bmp", kWidth, kHeight, stripes);
    // Type 1 at its default time and amplitude: four steps of 100 ms, 5 pixels down, up, down, up.
    play(folder, "GraphicLoad(1, \"picture.bmp\")\nWait(100)\nEffect(1)\nWait(1000)\n",
         "150 shot down\n250 shot up\n650 shot back\n");
    auto shifted = [](int dy) {
        return [dy](int x, int y) { return y - dy >= 0 && y - dy < kHeight ? stripes(x, y - dy) : 0u; };
    };
    testing::expectShot(shots() + "/down.png", kWidth, kHeight, shifted(5));
    testing::expectShot(shots() + "/up.png", kWidth, kHeight, shifted(-5));
    testing::expectShot(shots() + "/back.png", kWidth, kHeight, stripes);
}

}  // namespace
}  // namespace qeli::graphics
