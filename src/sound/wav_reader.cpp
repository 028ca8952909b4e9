#include "sound/wav_reader.h"

#include <cstring>

#include "files/byte_reader.h"

namespace qeli::sound {

namespace {

struct Chunk {
    uint32_t id = 0;
    std::span<const uint8_t> body;
};

constexpr uint32_t fourCc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// The first chunk with `id` among those that follow each other in `bytes`; a chunk whose size passes
// the end is cut at the end (a file cut short keeps what it has).
std::optional<Chunk> findChunk(std::span<const uint8_t> bytes, uint32_t id) {
    files::ByteReader reader(bytes);
    while (reader.remaining() >= 8) {
        uint32_t chunkId = reader.u32();
        uint64_t size = reader.u32();
        uint64_t available = std::min<uint64_t>(size, reader.remaining());
        auto body = reader.bytes(available);
        if (chunkId == id) return Chunk{chunkId, body};
        // Chunks are padded to an even size.
        if (size % 2 == 1) reader.skip(1);
        if (reader.failed() || available < size) break;
    }
    return std::nullopt;
}

std::optional<PcmFormat> readFormat(std::span<const uint8_t> body) {
    if (body.size() < 16) return std::nullopt;
    files::ByteReader reader(body);
    uint16_t tag = reader.u16();
    PcmFormat format;
    format.channels = reader.u16();
    format.sampleRate = static_cast<int>(std::min<uint32_t>(reader.u32(), 1u << 30));
    reader.skip(6);  // average bytes per second and block align follow from the rest
    format.bitsPerSample = reader.u16();
    if (reader.failed() || tag != 1 || !format.playable()) return std::nullopt;
    return format;
}

}  // namespace

std::optional<Pcm> readWav(std::span<const uint8_t> bytes) {
    files::ByteReader header(bytes);
    uint32_t riff = header.u32();
    header.u32();
    uint32_t wave = header.u32();
    if (header.failed() || riff != fourCc("RIFF") || wave != fourCc("WAVE")) return std::nullopt;
    auto chunks = bytes.subspan(12);
    auto fmt = findChunk(chunks, fourCc("fmt "));
    auto data = findChunk(chunks, fourCc("data"));
    if (!fmt || !data) return std::nullopt;
    auto format = readFormat(fmt->body);
    if (!format) return std::nullopt;
    // Whole sample frames only.
    size_t size = data->body.size() - data->body.size() % size_t(format->blockAlign());
    Pcm pcm{*format, std::vector<uint8_t>(data->body.begin(), data->body.begin() + ptrdiff_t(size))};
    return pcm;
}

}  // namespace qeli::sound
