// FLAC through libFLAC, read from memory (the one file that calls it): decoded piece by piece to
// 16-bit signed little-endian PCM, mono or stereo. A stream that breaks halfway ends there.
#pragma once

#include <memory>
#include <span>

#include "sound/sample_stream.h"

namespace qeli::sound {

// Null when the bytes are no FLAC stream the mixer can play. `bytes` must outlive the stream.
std::unique_ptr<SampleStream> openFlacStream(std::span<const uint8_t> bytes);

}  // namespace qeli::sound
