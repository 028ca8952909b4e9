// Movies of the kinds the games shipped, made by FFmpeg's encoders, decoded as the player decodes
// them: pictures at the screen's size in the colours and at the times the file holds, sound as the
// mixer's stereo. Files that cannot be played are refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <variant>

#include "movie/movie_decoder.h"
#include "support/engine_fixture.h"
#include "support/movie_writer.h"

namespace qeli::movie {
namespace {

struct Decoded {
    std::vector<VideoPicture> pictures;
    std::vector<int16_t> samples;
};

Decoded decodeAll(MovieDecoder& decoder) {
    Decoded decoded;
    for (int i = 0; i < 10'000; ++i) {
        DecodedItem item = decoder.next();
        if (std::holds_alternative<EndOfMovie>(item)) return decoded;
        if (auto* picture = std::get_if<VideoPicture>(&item)) decoded.pictures.push_back(std::move(*picture));
        if (auto* audio = std::get_if<AudioSamples>(&item))
            decoded.samples.insert(decoded.samples.end(), audio->samples.begin(), audio->samples.end());
    }
    ADD_FAILURE() << "the movie did not end";
    return decoded;
}

void expectColour(uint32_t actual, uint32_t expected, const std::string& what) {
    for (int shift : {0, 8, 16}) {
        const int difference = int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(difference), 24) << what << ": " << std::hex << actual << " for " << expected;
    }
}

class ShippedKinds : public ::testing::TestWithParam<testing::MovieKind> {};

TEST_P(ShippedKinds, PicturesAndSoundComeOutAsWritten) {
    testing::ScratchFolder scratch;
    testing::MovieRecipe recipe = GetParam().recipe;
    recipe.frames = 10;
    recipe.colours = {0xFF0000, 0x0000FF};
    ASSERT_TRUE(testing::writeMovie(recipe, scratch.file("movie")));
    auto decoder = MovieDecoder::open(openFileSource(scratch.file("movie")), 64, 48, true);
    ASSERT_TRUE(decoder) << decoder.reason();
    ASSERT_TRUE((*decoder)->hasAudio());
    const Decoded decoded = decodeAll(**decoder);

    ASSERT_EQ(decoded.pictures.size(), 10u);
    EXPECT_LT(decoded.pictures[0].timeMs, 50);
    for (size_t i = 0; i < decoded.pictures.size(); ++i) {
        const VideoPicture& picture = decoded.pictures[i];
        ASSERT_EQ(picture.pixels.size(), 64u * 48u);
        // Muxers may start the pictures a little after the sound.
        EXPECT_NEAR(double(picture.timeMs - decoded.pictures[0].timeMs), double(i) * 40, 2) << "picture " << i;
        expectColour(picture.pixels[24 * 64 + 32], i < 5 ? 0xFF0000 : 0x0000FF, "picture " + std::to_string(i));
    }
    // 0.4 s of a tone at half of full scale, give or take an encoder's frame.
    EXPECT_NEAR(double(decoded.samples.size()), 0.4 * 44'100 * 2, 2 * 2048 * 2);
    const auto loudest = *std::max_element(decoded.samples.begin(), decoded.samples.end());
    EXPECT_NEAR(double(loudest), 16'384, 16'384 * 0.2);
}

INSTANTIATE_TEST_SUITE_P(Movies, ShippedKinds, ::testing::ValuesIn(testing::shippedMovieKinds()),
                         [](const auto& info) { return info.param.name; });

TEST(MovieDecoder, SoundIsLeftAloneWhenNotWanted) {
    testing::ScratchFolder scratch;
    ASSERT_TRUE(testing::writeMovie({}, scratch.file("movie")));
    auto decoder = MovieDecoder::open(openFileSource(scratch.file("movie")), 32, 32, false);
    ASSERT_TRUE(decoder) << decoder.reason();
    EXPECT_FALSE((*decoder)->hasAudio());
    EXPECT_TRUE(decodeAll(**decoder).samples.empty());
}

TEST(MovieDecoder, FilesWithoutPicturesAreRefused) {
    testing::ScratchFolder scratch;
    // Sound alone, in the container of the commonest movies.
    testing::MovieRecipe soundOnly;
    soundOnly.video.clear();
    ASSERT_TRUE(testing::writeMovie(soundOnly, scratch.file("sound.mpg")));
    std::ifstream in(scratch.file("sound.mpg"), std::ios::binary);
    const std::vector<uint8_t> sound{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'};
    for (const auto& bytes : {sound, std::vector<uint8_t>{}, text}) {
        auto decoder = MovieDecoder::open(memorySource(bytes), 32, 32, true);
        ASSERT_FALSE(decoder);
        EXPECT_EQ(decoder.reason().rfind("movie: ", 0), 0u) << decoder.reason();
    }
}

}  // namespace
}  // namespace qeli::movie
