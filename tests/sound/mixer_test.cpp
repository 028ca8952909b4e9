// The mixer on its own: bytes no write reached play as silence, a line's volume scales its channels
// alone, and the sum becomes 16-bit samples rounded as the output has always been.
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

// Linear in the volume, as a mixer's fader; out of 0..1000 it is clamped.
TEST(MixerTest, ALinesVolumeScalesItsChannelsAlone) {
    const sound::PcmFormat format{1, sound::kOutputRate, 16};
    const std::vector<uint8_t> level = {0x40, 0x1F};  // 8000
    sound::Mixer mixer;
    const struct {
        int32_t set, kept;
    } volumes[] = {{500, 500}, {-20, 0}, {1500, 1000}};
    const sound::MixerLine lines[] = {sound::MixerLine::Wave, sound::MixerLine::Cd, sound::MixerLine::Midi};
    for (size_t i = 0; i < 3; ++i) mixer.setLineVolume(lines[i], volumes[i].set);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mixer.lineVolume(lines[i]), volumes[i].kept) << i;
        auto channel = mixer.createChannel(format, 2, lines[i]);
        ASSERT_TRUE(channel);
        channel->write(0, level);
        channel->setCentibels(0);
        channel->start(true);
        std::vector<int16_t> out(2);
        mixer.mix(out);
        EXPECT_EQ(out[0], 8 * volumes[i].kept) << i;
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
