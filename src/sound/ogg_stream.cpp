/*
 * Wraps libvorbisfile around bytes in memory: Memory and its read, seek and tell callbacks stand
 * in for a file, State owns the OggVorbis_File and clears it when destroyed, and open keeps a
 * stream only if the first logical stream gives a playable format. read fills whole 16-bit frames,
 * rewind seeks or reopens, and decodeAll collects a bounded decode of everything. After a decode
 * error, read returns nothing until a rewind succeeds.
 */
#include "sound/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace qeli::sound {

namespace {

// What a whole decode may hold at most, whatever length a file declares: an hour of 48 kHz stereo.
constexpr uint64_t kMaxDecodedBytes = 3600ull * 48'000 * 4;

struct Memory {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* memory = static_cast<Memory*>(source);
    // Guards the division below against a zero item size.
    if (size == 0) return 0;
    // Only whole items are copied: with 10 bytes left, size 4 and count 5, two items (8 bytes) are
    // copied and 2 bytes stay unread.
    size_t items = std::min(count, (memory->bytes.size() - memory->position) / size);
    std::memcpy(out, memory->bytes.data() + memory->position, items * size);
    memory->position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* memory = static_cast<Memory*>(source);
    int64_t base = whence == SEEK_CUR ? int64_t(memory->position) : whence == SEEK_END ? int64_t(memory->bytes.size()) : 0;
    int64_t target = base + offset;
    // A target outside 0 through the size fails with -1 and leaves the position unchanged.
    if (target < 0 || target > int64_t(memory->bytes.size())) return -1;
    memory->position = size_t(target);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<Memory*>(source)->position); }

}  // namespace

struct OggStream::State {
    Memory memory;
    OggVorbis_File file{};
    bool failed = false;
    ~State() { ov_clear(&file); }
};

OggStream::OggStream(std::unique_ptr<State> state) : m_state(std::move(state)) {}
OggStream::~OggStream() = default;

namespace {

// Seekable first, for the length; a file cut short has no last page to find, so it is then read
// straight through instead.
bool openFile(Memory& memory, OggVorbis_File& file) {
    memory.position = 0;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, {readMemory, seekMemory, nullptr, tellMemory}) == 0) return true;
    // Reset to zero so that the second attempt, and the destructor's ov_clear, see a blank struct.
    file = OggVorbis_File{};
    memory.position = 0;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, {readMemory, nullptr, nullptr, nullptr}) == 0) return true;
    file = OggVorbis_File{};
    return false;
}

}  // namespace

std::unique_ptr<OggStream> OggStream::open(std::span<const uint8_t> bytes) {
    auto state = std::make_unique<State>();
    state->memory.bytes = bytes;
    if (!openFile(state->memory, state->file)) return nullptr;
    vorbis_info* info = ov_info(&state->file, -1);
    if (!info) return nullptr;
    // The rate is capped at 2^30 to fit an int; the sample size is always 16 bits because read
    // asks ov_read for 2-byte words.
    PcmFormat format{info->channels, int(std::min<long>(info->rate, 1L << 30)), 16};
    if (!format.playable()) return nullptr;
    std::unique_ptr<OggStream> stream(new OggStream(std::move(state)));
    stream->m_format = format;
    return stream;
}

size_t OggStream::read(std::span<uint8_t> out) {
    size_t block = size_t(m_format.blockAlign());
    size_t want = out.size() - out.size() % block;
    size_t done = 0;
    while (!m_state->failed && done < want) {
        int section = 0;
        // Asks for little-endian (0), 2-byte, signed (1) samples; the length is capped at 1 MiB
        // because ov_read takes an int.
        long got = ov_read(&m_state->file, reinterpret_cast<char*>(out.data() + done), int(std::min<size_t>(want - done, 1 << 20)),
                           0, 2, 1, &section);
        // A hole is a gap in the data; decoding carries on after it.
        if (got == OV_HOLE) continue;
        if (got <= 0) {
            // Zero is the end of the data, not a failure; a negative code blocks every later read.
            m_state->failed = got < 0;
            break;
        }
        done += size_t(got);
    }
    return done;
}

// A stream read straight through cannot seek: it is opened again.
void OggStream::rewind() {
    // A successful seek also clears any earlier failure.
    if (ov_seekable(&m_state->file) && ov_pcm_seek(&m_state->file, 0) == 0) {
        m_state->failed = false;
        return;
    }
    ov_clear(&m_state->file);
    // Reopening restarts from the first byte; if that fails, read stays blocked.
    m_state->failed = !openFile(m_state->memory, m_state->file);
}

// Grows as the data really decodes, so a file declaring a huge length costs only what it holds.
std::vector<uint8_t> OggStream::decodeAll() {
    ogg_int64_t frames = ov_pcm_total(&m_state->file, -1);
    uint64_t declared = frames > 0 ? uint64_t(frames) * uint64_t(m_format.blockAlign()) : 0;
    // A declared 1000 frames of 16-bit stereo gives a limit of 4000 bytes; an unknown or zero
    // length falls back to the one-hour cap of 691,200,000 bytes.
    uint64_t limit = declared > 0 ? std::min(declared, kMaxDecodedBytes) : kMaxDecodedBytes;
    std::vector<uint8_t> pcm;
    constexpr size_t kPiece = 1 << 16;
    while (pcm.size() < limit) {
        size_t start = pcm.size();
        // Grows by at most 64 KiB a step, then shrinks back to what read really gave, so no
        // unfilled bytes stay at the end.
        pcm.resize(start + size_t(std::min<uint64_t>(kPiece, limit - start)));
        size_t got = read(std::span(pcm).subspan(start));
        pcm.resize(start + got);
        // Nothing more came: the end of the data or a failure, either way the result holds what
        // was decoded so far.
        if (got == 0) break;
    }
    return pcm;
}

}  // namespace qeli::sound
