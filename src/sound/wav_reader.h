// Our own RIFF WAVE reader: PCM of 8 or 16 bits, mono or stereo. Anything else, and any file whose
// "fmt " or "data" chunk is missing or cut short, gives no data; a "data" chunk that claims more than
// the file holds ends where the file does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sound/pcm.h"

namespace qeli::sound {

std::optional<Pcm> readWav(std::span<const uint8_t> bytes);

}  // namespace qeli::sound
