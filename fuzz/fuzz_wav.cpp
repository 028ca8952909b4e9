// Fuzzes the RIFF WAVE reader: chunk sizes past the end, short format chunks, odd padding. What it
// gives must be whole sample frames of a format the mixer plays.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto pcm = qeli::sound::readWav(std::span<const uint8_t>(data, size));
    if (pcm && (!pcm->format.playable() || pcm->bytes.size() % size_t(pcm->format.blockAlign()) != 0 ||
                pcm->bytes.size() > size))
        std::abort();
    return 0;
}
