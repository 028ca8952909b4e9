// Fuzzes the decoders of ripped CD tracks as the CD player uses them: FLAC and MP3 read as a stream
// to the end, rewound, and read again. A stream cut short ends early; nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "sound/flac_stream.h"
#include "sound/mp3_stream.h"

namespace {

void readTwice(qeli::sound::SampleStream& stream) {
    std::vector<uint8_t> piece(88'200);
    for (int lap = 0; lap < 2; ++lap) {
        while (size_t got = stream.read(piece))
            if (got % size_t(stream.format().blockAlign()) != 0) std::abort();
        stream.rewind();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (auto flac = qeli::sound::openFlacStream(bytes)) readTwice(*flac);
    if (auto mp3 = qeli::sound::openMp3Stream(bytes)) readTwice(*mp3);
    return 0;
}
