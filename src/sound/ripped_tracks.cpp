/*
 * Builds the candidate file names for a ripped CD track and opens the first one the game files
 * hold. rippedTrackNames pairs four stems with four extensions. openRippedTrack reads each name in
 * turn, puts the bytes of the first that exists into a fresh Segment marked as opened, and hands
 * it to openTrackDecoder. That function tries FLAC by its marker, then WAV or Ogg through
 * decodeSegment in streaming mode, then MP3. A file that is found but that no decoder accepts ends
 * the search with a refusal; later names are not tried.
 */
#include "sound/ripped_tracks.h"

#include <cstdio>
#include <cstring>

#include "files/program_data.h"
#include "sound/flac_stream.h"
#include "sound/mp3_stream.h"

namespace qeli::sound {

namespace {

constexpr const char* kExtensions[] = {".ogg", ".flac", ".wav", ".mp3"};

bool startsWith(std::span<const uint8_t> bytes, const char* magic) {
    size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// WAV and Ogg as the sound engine reads them; FLAC by its marker; anything else is tried as MPEG
// audio, which has no marker of its own.
bool openTrackDecoder(Segment& segment) {
    auto bytes = segment.raw->span();
    if (startsWith(bytes, "fLaC")) {
        segment.stream = openFlacStream(bytes);
        return segment.stream != nullptr;
    }
    // decodeSegment claims any RIFF or Ogg header even when decoding fails, so segmentFormat
    // decides the result: no stream and no playable PCM gives false, and MP3 is not tried.
    if (decodeSegment(segment, true)) return segmentFormat(segment) != nullptr;
    segment.stream = openMp3Stream(bytes);
    return segment.stream != nullptr;
}

std::string numberText(int32_t track) {
    char number[16];
    // At least two digits: track 7 gives "07", track 123 gives "123".
    std::snprintf(number, sizeof number, "%02d", int(track));
    return number;
}

}  // namespace

std::vector<std::string> rippedTrackNames(int32_t track) {
    std::string n = numberText(track);
    std::vector<std::string> names;
    // Sixteen names per track: for track 3 the first is cdda\track03.ogg and the last
    // music\track03.mp3.
    for (const std::string& stem : {"cdda\\track" + n, "track" + n, n, "music\\track" + n})
        for (const char* extension : kExtensions) names.push_back(stem + extension);
    return names;
}

files::Result<Segment> openRippedTrack(files::GameFiles& files, int32_t track) {
    for (const std::string& name : rippedTrackNames(track)) {
        auto raw = files.read(name);
        if (!raw) continue;
        Segment segment;
        segment.name = name;
        segment.opened = true;
        segment.raw = std::move(raw);
        if (!openTrackDecoder(segment)) return files::refuse(name + ": no audio the engine can play");
        return segment;
    }
    std::string n = numberText(track);
    return files::refuse("no ripped track: none of cdda\\track" + n + ".*, track" + n + ".*, " + n + ".*, music\\track" +
                         n + ".* (.ogg, .flac, .wav, .mp3)");
}

}  // namespace qeli::sound
