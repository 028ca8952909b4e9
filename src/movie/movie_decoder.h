// A movie file decoded by FFmpeg (the one file that calls it): the demuxer over bytes we read
// ourselves, the best video stream scaled to the picture size as the engine's pixels, and the best
// audio stream converted to the mixer's 44.1 kHz 16-bit stereo. Times are milliseconds from the
// movie's start. It does not pace anything: the player shows what it decodes at the times it names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "files/result.h"

namespace qeli::movie {

// Where a movie's bytes come from: a file on disk, or memory (the fuzz target, tests).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `out.size()` bytes at the position; 0 at the end.
    virtual size_t read(std::span<uint8_t> out) = 0;
    // False when the position lies outside the source.
    virtual bool seek(uint64_t position) = 0;
    virtual uint64_t size() const = 0;
    virtual uint64_t position() const = 0;
};

// Null when the file cannot be opened.
std::unique_ptr<ByteSource> openFileSource(const std::filesystem::path& path);
// `bytes` must outlive the source.
std::unique_ptr<ByteSource> memorySource(std::span<const uint8_t> bytes);

// A picture at the output size: pixels 0x00RRGGBB, rows top-down.
struct VideoPicture {
    int64_t timeMs = 0;
    std::vector<uint32_t> pixels;
};

// Interleaved stereo at 44.1 kHz.
struct AudioSamples {
    int64_t timeMs = 0;
    std::vector<int16_t> samples;
};

struct EndOfMovie {};

using DecodedItem = std::variant<VideoPicture, AudioSamples, EndOfMovie>;

// Gaps between stamps longer than this are taken for damage, not for a still picture: the next
// picture follows the one before as if no time had been skipped.
inline constexpr int64_t kLongestGapMs = 5'000;

class MovieDecoder {
public:
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Refused when the container cannot be read or it holds no video stream FFmpeg can decode.
    // Without `withAudio` the audio stream is left alone (sound off); an audio stream that cannot be
    // decoded leaves the movie silent.
    static files::Result<std::unique_ptr<MovieDecoder>> open(std::unique_ptr<ByteSource> source, int32_t width,
                                                            int32_t height, bool withAudio);

    bool hasAudio() const;
    // The next picture or block of samples, in the file's order; EndOfMovie at the end of the file
    // (or at damage the demuxer cannot read past), and from then on.
    DecodedItem next();

    struct State;

private:
    explicit MovieDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace qeli::movie
