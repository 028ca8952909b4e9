// Decoded sound as the mixer takes it: interleaved PCM, 8-bit unsigned or 16-bit signed little-endian,
// with the format it was decoded in.
#pragma once

#include <cstdint>
#include <vector>

namespace qeli::sound {

struct PcmFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;

    int blockAlign() const { return channels * bitsPerSample / 8; }
    // The mixer plays mono and stereo PCM of 8 or 16 bits at any positive rate.
    bool playable() const {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) && sampleRate > 0 &&
               sampleRate <= 384'000;
    }
    bool operator==(const PcmFormat&) const = default;
};

struct Pcm {
    PcmFormat format;
    std::vector<uint8_t> bytes;
};

}  // namespace qeli::sound
