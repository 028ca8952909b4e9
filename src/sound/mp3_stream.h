// MP3 (MPEG audio layers 1 to 3) through libmpg123, read from memory (the one file that calls it):
// decoded piece by piece to 16-bit signed PCM, mono or stereo. A stream that breaks halfway ends there.
#pragma once

#include <memory>
#include <span>

#include "sound/sample_stream.h"

namespace qeli::sound {

// Null when no MPEG audio frame can be found in the bytes. `bytes` must outlive the stream.
std::unique_ptr<SampleStream> openMp3Stream(std::span<const uint8_t> bytes);

}  // namespace qeli::sound
