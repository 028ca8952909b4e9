// Fuzzes the Ogg Vorbis path as a sound uses it: decoded whole, and read as a stream that rewinds
// once at its end, as a looping stream does. A stream cut short ends early; nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "sound/ogg_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (auto whole = qeli::sound::OggStream::open(bytes)) {
        auto pcm = whole->decodeAll();
        if (pcm.size() % size_t(whole->format().blockAlign()) != 0) std::abort();
    }
    if (auto stream = qeli::sound::OggStream::open(bytes)) {
        std::vector<uint8_t> piece(88'200);
        for (int lap = 0; lap < 2; ++lap) {
            while (stream->read(piece) > 0) {
            }
            stream->rewind();
        }
    }
    return 0;
}
