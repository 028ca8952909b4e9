/*
 * Checks a Standard MIDI File before it is played. checkMidiFile reads the MThd header, then walks
 * the chunks until it has seen as many MTrk chunks as the header declares, handing each to
 * checkTrack, which steps over every event without interpreting it. Every read goes through a
 * ByteReader whose failure flag turns any overrun into a refusal naming the part that was cut
 * short.
 */
#include "sound/midi_file.h"

#include <string>

#include "files/byte_reader.h"

namespace qeli::sound {

namespace {

using files::ByteReader;
using files::refuse;

// The file's numbers are big-endian; the reader's failure flag still guards every byte.
uint32_t bigEndian(ByteReader& in, int bytes) {
    uint32_t v = 0;
    // Example: bytes 01 E0 read with `bytes` 2 give 0x01E0 = 480.
    for (int i = 0; i < bytes; ++i) v = v << 8 | in.u8();
    return v;
}

// A variable-length quantity: at most four bytes of seven bits.
bool readVarLen(ByteReader& in, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t b = in.u8();
        // Example: bytes 81 48 give 0x01 << 7 | 0x48 = 200.
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80)) return !in.failed();
    }
    // A fourth byte that still has its top bit set would need more than 28 bits, so it is refused.
    return false;
}

bool chunkIs(std::span<const uint8_t> id, const char* name) {
    return id.size() == 4 && id[0] == uint8_t(name[0]) && id[1] == uint8_t(name[1]) && id[2] == uint8_t(name[2]) &&
           id[3] == uint8_t(name[3]);
}

// Walks one track's events; the reason names what is wrong.
files::Status checkTrack(std::span<const uint8_t> track) {
    ByteReader in(track);
    uint8_t running = 0;
    while (in.remaining() > 0) {
        uint32_t delta = 0;
        if (!readVarLen(in, delta)) return refuse("an event's time is cut short");
        uint8_t status = in.u8();
        if (status == 0xFF) {
            uint8_t type = in.u8();
            uint32_t length = 0;
            if (!readVarLen(in, length)) return refuse("a meta event is cut short");
            auto data = in.bytes(length);
            if (in.failed()) return refuse("a meta event runs past the end of its track");
            // A tempo meta event must carry exactly three bytes, and a tempo of zero is refused.
            if (type == 0x51 && (length != 3 || (data[0] | data[1] | data[2]) == 0))
                return refuse("a tempo of no length");
            // End of track stops the walk; bytes after it are not examined.
            if (type == 0x2F) return files::succeeded();
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!readVarLen(in, length) || !in.skip(length)) return refuse("a system exclusive message runs past the end of its track");
        } else {
            if (status < 0x80) {
                if (running == 0) return refuse("data with no status before it");
                // Running status: a data byte reuses the previous status, so the byte is stepped
                // back over and read again as data.
                in.seek(in.position() - 1);
                status = running;
            } else if (status >= 0xF0) {
                return refuse("an unknown status byte");
            }
            running = status;
            uint8_t kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, every other channel message
            // two.
            in.skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
            if (in.failed()) return refuse("a channel message is cut short");
        }
    }
    return files::succeeded();
}

}  // namespace

files::Result<MidiFileSummary> checkMidiFile(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    if (!chunkIs(in.bytes(4), "MThd")) return refuse("MIDI: no MThd header");
    uint32_t headerLength = bigEndian(in, 4);
    // The declared header length must fit in the bytes that follow, and must cover the six fields
    // read next.
    if (in.failed() || headerLength < 6 || !in.at(int64_t(in.position()), headerLength))
        return refuse("MIDI: the header is cut short");
    MidiFileSummary summary;
    summary.format = int(bigEndian(in, 2));
    summary.tracks = int(bigEndian(in, 2));
    uint32_t division = bigEndian(in, 2);
    // A longer header's extra bytes are skipped.
    in.skip(headerLength - 6);
    if (summary.format > 2) return refuse("MIDI: format " + std::to_string(summary.format));
    if (summary.tracks == 0) return refuse("MIDI: no tracks");
    // Bit 15 set marks SMPTE timing, refused along with 0; otherwise the value is ticks per
    // quarter note.
    if (division == 0 || (division & 0x8000)) return refuse("MIDI: a time division it cannot play");
    summary.ticksPerQuarter = int(division);
    // The loop ends only after the declared number of MTrk chunks, or refuses when the file runs
    // out first.
    for (int found = 0; found < summary.tracks;) {
        auto id = in.bytes(4);
        uint32_t length = bigEndian(in, 4);
        auto chunk = in.bytes(length);
        if (in.failed())
            return refuse("MIDI: track " + std::to_string(found + 1) + " runs past the end of the file");
        // Chunks of other types are stepped over without being counted.
        if (!chunkIs(id, "MTrk")) continue;
        ++found;
        auto track = checkTrack(chunk);
        if (!track) return refuse("MIDI: track " + std::to_string(found) + ": " + track.reason());
    }
    return summary;
}

}  // namespace qeli::sound
