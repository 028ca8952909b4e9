// The mixer on its own: bytes no write reached play as silence, and the sum becomes 16-bit samples
// rounded as the output has always been.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound/mixer.h"

namespace qeli::testing {
namespace {

// 8-bit PCM is silent at 128, so a buffer left as allocated (or zeroed) would sound at full level.
TEST(MixerTest, BytesNoWriteReachedAreSilence) {
    const sound::PcmFormat format{1, sound::kOutputRate, 8};
    sound::Mixer mixer;
    auto written = mixer.createChannel(format, 400);
    auto filled = mixer.createChannel(format, 400);
    ASSERT_TRUE(written && filled);
    written->write(100, std::vector<uint8_t>(100, 255));
    filled->fillBeforeStart([](std::span<uint8_t> bytes) {
        std::fill_n(bytes.begin(), 50, uint8_t(255));
        return size_t(50);
    });
    for (auto* channel : {written.get(), filled.get()}) {
        channel->setCentibels(0);
        channel->start(false);
    }
    std::vector<int16_t> out(400 * 2);
    mixer.mix(out);
    // 255 is 127/128 of full scale.
    const int16_t loud = 32512;
    for (size_t frame = 0; frame < 400; ++frame) {
        const int16_t expected = int16_t(((frame >= 100 && frame < 200) + (frame < 50)) * loud);
        ASSERT_EQ(out[frame * 2], expected) << frame;
        ASSERT_EQ(out[frame * 2 + 1], expected) << frame;
    }
}

TEST(MixerTest, OutputSamplesRoundHalfAwayFromZeroAndSaturate) {
    const struct {
        float scaled;  // the sum times 32768
        int16_t sample;
    } cases[] = {
        {0.0f, 0},           {0.49999997f, 0},    {0.5f, 1},           {-0.5f, -1},     {-0.49999997f, 0},
        {1.5f, 2},           {-2.5f, -3},         {100.25f, 100},      {-100.75f, -101}, {32766.5f, 32767},
        {32767.4f, 32767},   {32767.5f, 32767},   {40000.0f, 32767},   {-32767.5f, -32768}, {-32768.6f, -32768},
        {-1e9f, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(sound::outputSample(c.scaled / 32768.0f), c.sample) << c.scaled;
    EXPECT_EQ(sound::outputSample(std::numeric_limits<float>::quiet_NaN()), -32768);
}

}  // namespace
}  // namespace qeli::testing
