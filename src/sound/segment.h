// One file of a sound: its bytes, read once, and the PCM they give. WAV is decoded whole by our RIFF
// reader; Ogg Vorbis is decoded whole for a buffer or piece by piece for a stream. A file that is
// missing or of no known kind leaves the segment without data.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "files/file_data.h"
#include "sound/pcm.h"
#include "sound/sample_stream.h"

namespace qeli::files {
class GameFiles;
}

namespace qeli::sound {

struct Segment {
    std::string name;
    bool opened = false;
    std::optional<files::FileData> raw;
    Pcm pcm;
    // WAV, or an Ogg file decoded whole: the read position in pcm.bytes.
    size_t readPosition = 0;
    // A file read piece by piece (Ogg; FLAC, MP3 and MIDI for music).
    std::unique_ptr<SampleStream> stream;
};

// Reads the file (once) and decodes it: whole, or for Ogg as a stream when `streaming`.
void openSegment(Segment& segment, files::GameFiles& files, bool streaming);
// Decodes the bytes already read: WAV, or Ogg (whole, or as a stream when `streaming`). False for
// a file of no kind the sound engine knows.
bool decodeSegment(Segment& segment, bool streaming);
const PcmFormat* segmentFormat(const Segment& segment);
// The next bytes from the read position; fewer (0 at the end) when the data runs out.
size_t readSegment(Segment& segment, std::span<uint8_t> out);
void rewindSegment(Segment& segment);

}  // namespace qeli::sound
