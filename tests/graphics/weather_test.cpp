// The weather particles in a layer set's advance: where snow and petals spawn, how they move at each
// effect level, when they go, the limits that keep bad settings from hanging or dividing by zero, and
// the layers drawing leaves out or masks. Positions are checked against the rules computed here.
#include "graphics/weather.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "files/program_data.h"
#include "graphics/compose.h"
#include "graphics/layer_set.h"
#include "platform/message_box.h"

namespace qeli::graphics {
namespace {

// The C library's generator, as the frame thread draws from it.
struct CRand {
    // The seed starts at 1, so the sequence matches a generator that was never reseeded.
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        // The top 15 bits of the state give a value from 0 to 32767.
        return int32_t((state >> 16) & 0x7FFF);
    }
};

// A square cell of the given size at column x on the top row of the weather graphic.
CellRecord imageCell(int32_t x, int32_t size) { return CellRecord{{x, 0, size, size, 100, 0, 0, 0}}; }

// Owns one Weather and a layer set whose context holds the lock, effect level, loader and a
// pointer to that weather, so set.advance moves the particles.
struct WeatherBench {
    explicit WeatherBench(int32_t effectLevel) : level(effectLevel) {
        // Character i is a square of 2 (i + 1) pixels.
        weather.graphic.create(32, 8);
        weather.graphic.fill(0x0000FF);
        weather.graphic.loadCellTable(
            encodeCellTable(std::vector<CellRecord>{imageCell(0, 2), {}, imageCell(2, 4), {}, imageCell(6, 6)}));
    }
    // A countdown of 0 makes the first advance spawn at once. Only the listed slots are written,
    // and each listed layer is created.
    void start(WeatherType type, std::vector<int32_t> layers, int32_t interval, Rect area) {
        weather.type = type;
        weather.interval = interval;
        weather.countdown = 0;
        weather.area = area;
        for (size_t i = 0; i < layers.size(); ++i) {
            weather.layers[i] = layers[i];
            set.create(layers[i]);
        }
    }
    // The layer must already exist, which start ensures for listed layers; find returning null
    // here would crash.
    const std::vector<std::unique_ptr<Sprite>>& particles(int32_t layer) { return set.find(layer)->sprites(); }

    std::recursive_mutex lock;
    std::atomic<int32_t> level;
    files::GameFiles files;
    GraphicLoader loader{files};
    Weather weather;
    // Declared last so that the lock, level, loader and weather it refers to are built before it.
    LayerSet set{640, 480, {lock, level, loader, &weather}};
};

TEST(Weather, SnowflakesSpawnAndFallByTheRulesOfTheirLayer) {
    WeatherBench bench(2);
    // An interval of 100000 ms is far longer than the 320 ms simulated, so each layer gets exactly
    // one flake, from the first frame.
    bench.start(WeatherType::Snow, {5, 6, 7}, 100000, {10, 0, 110, 400});
    CRand rand;
    struct Expected {
        double x, y, vx, vy;
    };
    std::vector<Expected> expected;
    for (int32_t i = 0; i < 3; ++i) {
        // Two draws per flake: x is the area's left plus a draw modulo its width of 100, and the
        // divisor from -5 to 4 sets the drift, with 0 meaning none. It starts its own size above
        // the top, so layer 0 at vy 0.05 ends at -2 + 0.05 × 320 = 14.
        const double x = 10 + rand.next() % 100, vy = 0.05 / (i + 1);
        const int32_t divisor = rand.next() % 10 - 5;
        expected.push_back({x, -2.0 * (i + 1), divisor == 0 ? 0 : vy * 0.5 / divisor, vy});
    }
    // At level 2 every frame moves them by its own time, the spawning frame included.
    for (int frame = 0; frame < 20; ++frame) {
        bench.set.advance(16);
        for (auto& e : expected) e.x += e.vx * 16, e.y += e.vy * 16;
    }
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(bench.particles(5 + i).size(), 1u);
        const Sprite& flake = *bench.particles(5 + i)[0];
        // Positions are truncated toward zero, so -0.5 reads as 0.
        EXPECT_EQ(flake.x, int32_t(std::trunc(expected[size_t(i)].x)));
        EXPECT_EQ(flake.y, int32_t(std::trunc(expected[size_t(i)].y)));
        EXPECT_EQ(flake.velocityY, expected[size_t(i)].vy);
        EXPECT_EQ(flake.width, 2 * (i + 1)) << "each layer takes its own character";
        EXPECT_TRUE(flake.visible && bench.set.find(5 + i)->visible);
    }
    EXPECT_DOUBLE_EQ(bench.particles(7)[0]->velocityY, 0.05 / 3);
}

TEST(Weather, LowEffectLevelsMoveParticlesEveryThirdFrameByTheTimeGathered) {
    WeatherBench bench(0);
    bench.start(WeatherType::Snow, {5}, 100000, {0, 0, 640, 480});
    std::vector<double> heights;
    for (int frame = 0; frame < 7; ++frame) {
        bench.set.advance(16);
        heights.push_back(bench.particles(5)[0]->exactY);
    }
    const double v = 0.05;
    // At level 0 the first frame moves by its 16 ms, then frames 1 and 2 hold, and frame 3 moves
    // by the 48 ms gathered over frames 1 to 3, as does frame 6.
    EXPECT_DOUBLE_EQ(heights[0], -2 + v * 16);
    EXPECT_EQ(heights[1], heights[0]);
    EXPECT_EQ(heights[2], heights[0]);
    EXPECT_DOUBLE_EQ(heights[3], -2 + v * 16 + v * 48);
    EXPECT_EQ(heights[5], heights[3]);
    EXPECT_DOUBLE_EQ(heights[6], -2 + v * 16 + v * 48 * 2);
}

TEST(Weather, ParticlesGoOnceBelowTheSpawnArea) {
    WeatherBench bench(2);
    // With an area 4 high, a flake starting at -2 and moving 0.8 px per frame is below the area
    // within ten more frames.
    bench.start(WeatherType::Snow, {5}, 100000, {0, 0, 640, 4});
    bench.set.advance(16);
    ASSERT_EQ(bench.particles(5).size(), 1u);
    // Clears the flag, so the final check sees only dirtiness caused by later frames.
    bench.set.takeDirty();
    for (int frame = 0; frame < 10 && !bench.particles(5).empty(); ++frame) bench.set.advance(16);
    EXPECT_TRUE(bench.particles(5).empty());
    EXPECT_TRUE(bench.set.isDirty()) << "where it was is drawn again";
}

TEST(Weather, BadSettingsNeitherHangNorDivideByZeroNorOverfillALayer) {
    platform::clearShownMessageBoxes();
    WeatherBench bench(2);
    // An interval of 0 and an area without width; a long frame asks for thousands of flakes.
    bench.start(WeatherType::Snow, {5}, 0, {30, 0, 30, INT_MAX});
    bench.set.advance(16);
    // Seventeen is the count the wide case below gets with an interval of 1: from a countdown of
    // 0, a 16 ms frame takes 17 steps of 1 to climb back above zero.
    ASSERT_EQ(bench.particles(5).size(), 17u);
    for (const auto& flake : bench.particles(5)) {
        // Where it started, moved by at most half a pixel in its first frame.
        EXPECT_NEAR(flake->exactX, 30, 0.5);
    }
    // A frame of 100000 ms asks for far more flakes than the layer holds; it ends full, with no
    // message box shown.
    bench.set.advance(100000);
    EXPECT_TRUE(bench.set.find(5)->isFull());
    EXPECT_TRUE(platform::shownMessageBoxes().empty()) << "a full layer is passed over, not refused";
    // A rectangle wider than 32 bits reach wraps as the original's arithmetic did.
    WeatherBench wide(2);
    wide.start(WeatherType::Snow, {5}, 1, {INT_MIN, 0, INT_MAX, INT_MAX});
    wide.set.advance(16);
    EXPECT_EQ(wide.particles(5).size(), 17u);
}

TEST(Weather, PetalsSpawnAcrossAndAboveTheFrameWithWindInBounds) {
    WeatherBench bench(2);
    // A 16 ms interval spawns on every frame for 300 frames, or 4800 ms.
    bench.start(WeatherType::Petals, {5, 6}, 16, {0, 0, 640, 480});
    for (int frame = 0; frame < 300; ++frame) {
        bench.set.advance(16);
        // The wind is checked after every frame, not only at the end.
        EXPECT_GE(bench.weather.wind, -5);
        EXPECT_LE(bench.weather.wind, 5);
    }
    for (int32_t i = 0; i < 2; ++i)
        for (const auto& petal : bench.particles(5 + i)) {
            // Layer 5 falls at 0.8 / 3 px per ms and layer 6 at 0.2.
            EXPECT_EQ(petal->velocityY, 800.0 / (i + 3) / 1000);
            // The bounds allow one frame width either side, plus 0.1 px per ms of drift over 4800
            // ms (480 px) and 1 px of slack.
            EXPECT_GE(petal->exactX, -640 - 0.1 * 300 * 16 - 1);
            EXPECT_LE(petal->exactX, 1280 + 0.1 * 300 * 16 + 1);
        }
}

TEST(Weather, RandomIntegersStayInTheirRange) {
    script::RandomGenerator random;
    // The full int range checks that the span is computed without overflow.
    const std::pair<int32_t, int32_t> ranges[] = {{-50, 100}, {0, 1}, {-1, 2}, {0, 500}, {INT_MIN, INT_MAX}};
    for (auto [a, b] : ranges)
        for (int n = 0; n < 200; ++n) {
            const int32_t value = randomBetween(random, a, b);
            EXPECT_TRUE(value >= a && value <= b) << a << ".." << b << ": " << value;
        }
    EXPECT_EQ(randomBetween(random, 7, 7), 7);
    // With the bounds reversed, 9 and 2 give 2.
    EXPECT_EQ(randomBetween(random, 9, 2), 2);
}

// A weather layer 5 under an opaque layer 8 over the right half of the frame.
struct MaskedScene : WeatherBench {
    // Two flakes at y 100: one at x 100 in the open left half, one at x 400 under the green cover
    // that spans x 320 to 640.
    MaskedScene() : WeatherBench(2) {
        start(WeatherType::Snow, {5}, 100000, {0, 0, 640, 480});
        Layer& cover = set.create(8);
        cover.graphic.create(320, 480);
        cover.graphic.fill(0x00FF00);
        cover.x = 320;
        cover.visible = true;
        Layer& weatherLayer = *set.find(5);
        weatherLayer.visible = true;
        for (int32_t x : {100, 400}) {
            auto flake = std::make_unique<Sprite>();
            // Cell 2 is the 4 by 4 square at column 2 of the weather graphic, so the pixel at 102,
            // 102 falls inside the first flake.
            flake->startCells(&weather.graphic, 2, x, 100, 0, true);
            weatherLayer.addSprite(flake);
        }
    }
    Surface composed(int flags) {
        Surface frame;
        frame.create(640, 480);
        frame.fill(0xFFFFFF);
        compose(set, frame, {0, 0, 640, 480}, INT_MAX, INT_MIN, flags);
        return frame;
    }
};

TEST(Weather, DrawingLeavesWeatherLayersOutOrMasksThemBehindUpperLayers) {
    MaskedScene scene;
    // The weather graphic is filled blue, so any pixel of it gives the flake's colour.
    const uint32_t flake = scene.weather.graphic.pixel(0, 0);
    EXPECT_EQ(scene.composed(0).pixel(102, 102), flake);
    EXPECT_EQ(scene.composed(kComposeSkipWeather).pixel(102, 102), 0xFFFFFFu);
    // The mask is white where no upper layer covers the weather layer and black under the cover.
    scene.weather.makeMasks(scene.set, 640, 480);
    const Layer& weatherLayer = *scene.set.find(5);
    ASSERT_TRUE(weatherLayer.maskActive);
    EXPECT_EQ(weatherLayer.mask.pixel(102, 102) & 0xFFFFFF, 0xFFFFFFu) << "nothing above it there";
    EXPECT_EQ(weatherLayer.mask.pixel(402, 102) & 0xFFFFFF, 0u) << "the cover above hides it there";
    EXPECT_EQ(scene.composed(0).pixel(102, 102), flake);
    scene.set.find(8)->visible = false;
    // The mask was made while the cover was showing, so hiding the cover leaves the flake at 402
    // masked out and the white background shows.
    EXPECT_EQ(scene.composed(0).pixel(402, 102), 0xFFFFFFu) << "drawn through its mask";
}

}  // namespace
}  // namespace qeli::graphics
