// Fuzzes the movie path as the player uses it: the bytes demuxed and decoded by FFmpeg, pictures
// scaled to a small screen and sound converted for the mixer, until the movie ends. A damaged file
// ends early or is refused; nothing may crash, and every picture has the screen's size.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "movie/movie_decoder.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
// Enough for every file of the corpus; a long movie made by the fuzzer is cut here.
constexpr int kMostItems = 500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoder = qeli::movie::MovieDecoder::open(qeli::movie::memorySource({data, size}), kWidth, kHeight, true);
    if (!decoder) return 0;
    for (int i = 0; i < kMostItems; ++i) {
        auto item = (*decoder)->next();
        if (std::holds_alternative<qeli::movie::EndOfMovie>(item)) break;
        if (auto* picture = std::get_if<qeli::movie::VideoPicture>(&item)) {
            if (picture->pixels.size() != size_t(kWidth) * kHeight || picture->timeMs < 0) std::abort();
        }
        if (auto* audio = std::get_if<qeli::movie::AudioSamples>(&item)) {
            if (audio->samples.size() % 2 != 0 || audio->timeMs < 0) std::abort();
        }
    }
    return 0;
}
