// The RIFF reader: the PCM layouts it plays, and files it must refuse or cut short without reading
// past their end.
#include <gtest/gtest.h>

#include "sound/wav_reader.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

using sound::readWav;

TEST(WavReader, ReadsEachPcmLayout) {
    struct Case {
        int channels, rate, bits;
    };
    for (Case c : {Case{1, 8000, 8}, Case{2, 22050, 8}, Case{1, 44100, 16}, Case{2, 48000, 16}}) {
        // Twenty samples of 7 in each layout. The data bytes come back as stored: 20 at 8 bits and
        // 40 at 16 bits, whatever the channel count.
        auto pcm = readWav(wavBytes(c.channels, c.rate, c.bits, std::vector<int16_t>(20, 7)));
        ASSERT_TRUE(pcm) << c.channels << " " << c.bits;
        EXPECT_EQ(pcm->format, (sound::PcmFormat{c.channels, c.rate, c.bits}));
        EXPECT_EQ(pcm->bytes.size(), size_t(20 * c.bits / 8));
    }
}

TEST(WavReader, SkipsOtherChunksAndKeepsTheSamples) {
    auto bytes = wavBytes(1, 44100, 16, {1, -2, 3});
    // A LIST chunk of odd size (padded) between "fmt " and "data".
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the 16-byte fmt chunk ends and the data chunk begins. The 3-byte LIST
    // body is padded to 4 bytes.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    auto pcm = readWav(bytes);
    ASSERT_TRUE(pcm);
    // Samples 1, −2, 3 as little-endian 16-bit; −2 is 0xFFFE, stored as FE FF.
    EXPECT_EQ(pcm->bytes, (std::vector<uint8_t>{1, 0, 0xFE, 0xFF, 3, 0}));
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    auto good = wavBytes(2, 44100, 16, std::vector<int16_t>(8, 1));
    // Copies the good file and overwrites bytes at a header offset: 8 form type, 16 fmt size, 20
    // format tag, 22 channels, 34 bits per sample, 36 data chunk id.
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        auto bytes = good;
        std::copy(patch.begin(), patch.end(), bytes.begin() + ptrdiff_t(at));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Case cases[] = {
        {"float samples", with(20, {3, 0})},
        {"24-bit samples", with(34, {24, 0})},
        {"six channels", with(22, {6, 0})},
        {"a fmt chunk of 14 bytes", with(16, {14, 0, 0, 0})},
        {"no WAVE form", with(8, {'A', 'V', 'I', ' '})},
        {"no data chunk", with(36, {'j', 'u', 'n', 'k'})},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"empty", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(readWav(c.bytes)) << c.what;
}

TEST(WavReader, DataClaimingMoreThanTheFileEndsWithTheFile) {
    auto bytes = wavBytes(2, 44100, 16, std::vector<int16_t>(8, 1));
    // These bytes make the data size 0x7F0000F0, far past the file's end.
    bytes[40] = 0xF0;
    bytes[43] = 0x7F;
    bytes.push_back(9);  // half a sample frame more
    auto pcm = readWav(bytes);
    // 17 data bytes lie past the header, and the reader keeps 16.
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->bytes.size(), 16u);
}

}  // namespace
}  // namespace qeli::testing
