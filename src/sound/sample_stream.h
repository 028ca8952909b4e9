// A decoder read piece by piece: what a streamed segment reads its PCM from (Ogg Vorbis for the game's
// sounds; FLAC and MP3 for ripped CD tracks; MIDI rendered by the synthesiser).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/pcm.h"

namespace qeli::sound {

class SampleStream {
public:
    virtual ~SampleStream() = default;
    virtual const PcmFormat& format() const = 0;
    // Fills up to out.size() bytes (whole frames); 0 at the end or after a decoding error.
    virtual size_t read(std::span<uint8_t> out) = 0;
    // Back to the first sample.
    virtual void rewind() = 0;
};

}  // namespace qeli::sound
