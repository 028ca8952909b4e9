/*
 * Turns a segment's file bytes into either a whole PCM buffer or a SampleStream, then serves reads
 * from whichever it holds. openSegment reads the file only on its first call, guarded by `opened`,
 * and then decodes. readSegment and rewindSegment use the stream when there is one; otherwise they
 * walk pcm.bytes through readPosition.
 */
#include "sound/segment.h"

#include <algorithm>
#include <cstring>

#include "files/program_data.h"
#include "sound/ogg_stream.h"
#include "sound/wav_reader.h"

namespace qeli::sound {

bool decodeSegment(Segment& segment, bool streaming) {
    if (!segment.raw) return false;
    auto bytes = segment.raw->span();
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        // A RIFF file that readWav rejects still returns true, leaving pcm empty with a format
        // segmentFormat will not accept.
        if (auto pcm = readWav(bytes)) segment.pcm = std::move(*pcm);
        return true;
    }
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "Ogg", 3) == 0) {
        auto ogg = OggStream::open(bytes);
        // When open fails, the null pointer is moved into stream, so the segment ends up with
        // neither PCM nor stream.
        if (ogg && !streaming) segment.pcm = Pcm{ogg->format(), ogg->decodeAll()};
        else segment.stream = std::move(ogg);
        return true;
    }
    return false;
}

void openSegment(Segment& segment, files::GameFiles& files, bool streaming) {
    if (segment.opened) return;
    segment.opened = true;
    segment.raw = files.read(segment.name);
    decodeSegment(segment, streaming);
}

const PcmFormat* segmentFormat(const Segment& segment) {
    if (segment.stream) return &segment.stream->format();
    if (segment.pcm.format.playable()) return &segment.pcm.format;
    return nullptr;
}

size_t readSegment(Segment& segment, std::span<uint8_t> out) {
    if (segment.stream) return segment.stream->read(out);
    // The min keeps `left` at 0 when readPosition has passed the end, so the copy takes nothing.
    size_t left = segment.pcm.bytes.size() - std::min(segment.readPosition, segment.pcm.bytes.size());
    size_t count = std::min(left, out.size());
    std::copy_n(segment.pcm.bytes.data() + segment.readPosition, count, out.data());
    // rewindSegment sets this back to 0 for a loop.
    segment.readPosition += count;
    return count;
}

void rewindSegment(Segment& segment) {
    segment.readPosition = 0;
    if (segment.stream) segment.stream->rewind();
}

}  // namespace qeli::sound
