// The audio-out part of a backend: a device that asks for sound as it plays. The mixer hands it a
// pull function; the sink calls it, from a thread of its own, whenever it needs the next samples.
// The headless sink has no device: it pulls at the rate of virtual time, so a headless run mixes
// exactly what a real one would.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace qeli::platform {

// Interleaved signed 16-bit samples.
struct AudioFormat {
    int sampleRate = 44'100;
    int channels = 2;
};

// Fills the whole span (channels x frames samples); silence is zeros.
using AudioPull = std::function<void(std::span<int16_t> samples)>;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False (with the reason on stderr) when no device can play; the game then runs without sound.
    virtual bool start(const AudioFormat& format, AudioPull pull) = 0;
    // After stop returns, `pull` is not called again.
    virtual void stop() = 0;
};

}  // namespace qeli::platform
