// Ogg Vorbis through vorbisfile, read from memory: decoded to 16-bit signed little-endian PCM,
// either piece by piece (streams) or whole. A stream that breaks halfway ends there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "sound/pcm.h"
#include "sound/sample_stream.h"

namespace qeli::sound {

class OggStream : public SampleStream {
public:
    // Null when the bytes are no Vorbis stream the mixer can play. `bytes` must outlive the stream.
    static std::unique_ptr<OggStream> open(std::span<const uint8_t> bytes);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    const PcmFormat& format() const override { return m_format; }
    size_t read(std::span<uint8_t> out) override;
    void rewind() override;
    // Everything from the current position, at most the length the stream declares.
    std::vector<uint8_t> decodeAll();

private:
    struct State;
    explicit OggStream(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
    PcmFormat m_format;
};

}  // namespace qeli::sound
