// The decoders of ripped tracks and the MIDI check: FLAC gives back exactly what was encoded, MP3 its
// level; a cut or damaged file plays what it can and ends; a MIDI file whose lengths or timing cannot
// be trusted is refused with its reason before the synthesiser sees it.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/flac_stream.h"
#include "sound/midi_file.h"
#include "sound/mp3_stream.h"
#include "support/music_writer.h"

namespace qeli::testing {
namespace {

// Interleaved stereo at 441 Hz for a 44.1 kHz rate, so one cycle is 100 frames; the right channel
// is the left negated, and amplitude 0.5 peaks near 0.5 * 32767, about 16384.
std::vector<int16_t> sine(double amplitude, int frames) {
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f) {
        auto s = int16_t(std::lround(amplitude * 32767 * std::sin(f * 2 * M_PI * 441 / 44'100)));
        samples.insert(samples.end(), {s, int16_t(-s)});
    }
    return samples;
}

// Reads in pieces of 88,200 bytes (half a second of 16-bit stereo at 44.1 kHz) until read returns
// 0, which ends the loop; only the bytes each read reports are appended.
std::vector<uint8_t> readAll(sound::SampleStream& stream) {
    std::vector<uint8_t> pcm, piece(88'200);
    while (size_t got = stream.read(piece)) pcm.insert(pcm.end(), piece.begin(), piece.begin() + ptrdiff_t(got));
    return pcm;
}

// Takes the bytes as little-endian 16-bit samples of both channels alike; a trailing odd byte is
// not counted.
double rootMeanSquare(const std::vector<uint8_t>& pcm) {
    double sum = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        double s = int16_t(pcm[i] | pcm[i + 1] << 8);
        sum += s * s;
    }
    return std::sqrt(sum / double(pcm.size() / 2));
}

// FLAC is lossless, so the decoded bytes must equal the bytes of the samples that were encoded,
// and after rewind a second full read must give the same bytes again.
TEST(TrackDecoders, FlacGivesBackItsSamplesAgainAfterARewind) {
    auto samples = sine(0.5, 30'000);
    auto flac = flacBytes(2, 44'100, samples);
    auto stream = sound::openFlacStream(flac);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->format(), (sound::PcmFormat{2, 44'100, 16}));
    std::vector<uint8_t> expected(reinterpret_cast<const uint8_t*>(samples.data()),
                                  reinterpret_cast<const uint8_t*>(samples.data() + samples.size()));
    EXPECT_EQ(readAll(*stream), expected);
    stream->rewind();
    EXPECT_EQ(readAll(*stream), expected);
}

TEST(TrackDecoders, Mp3KeepsItsLengthAndLevel) {
    auto samples = sine(0.5, 44'100);
    auto mp3 = mp3Bytes(44'100, samples);
    auto stream = sound::openMp3Stream(mp3);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->format(), (sound::PcmFormat{2, 44'100, 16}));
    auto pcm = readAll(*stream);
    // The encoder's padding adds at most a few frames of 1152 samples.
    EXPECT_NEAR(double(pcm.size()) / 4, 44'100, 3 * 1152);
    // A sine's RMS is its peak over the square root of 2: 0.5 * 32767 / 1.414 is about 11,585,
    // within 1000.
    EXPECT_NEAR(rootMeanSquare(pcm), 0.5 * 32767 / std::sqrt(2.0), 1000);
}

// Cut in half, or with a run of bytes overwritten in the middle: what decodes is shorter than the
// whole, and the stream ends instead of failing.
TEST(TrackDecoders, DamagedFilesEndEarly) {
    auto samples = sine(0.5, 44'100);
    // Bytes of the whole decoded PCM: 44,100 frames * 2 channels * 2 bytes = 176,400.
    size_t whole = samples.size() * 2;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::unique_ptr<sound::SampleStream> (*open)(std::span<const uint8_t>);
    };
    auto cut = [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.begin(), b.begin() + ptrdiff_t(b.size() / 2)); };
    auto smash = [](std::vector<uint8_t> b) {
        // Overwrites 2000 bytes from the midpoint with 0xFF, leaving the header and the end of the
        // file as they were.
        std::fill(b.begin() + ptrdiff_t(b.size() / 2), b.begin() + ptrdiff_t(b.size() / 2 + 2000), uint8_t(0xFF));
        return b;
    };
    Case cases[] = {{"cut FLAC", cut(flacBytes(2, 44'100, samples)), sound::openFlacStream},
                    {"smashed FLAC", smash(flacBytes(2, 44'100, samples)), sound::openFlacStream},
                    {"cut MP3", cut(mp3Bytes(44'100, samples)), sound::openMp3Stream},
                    {"smashed MP3", smash(mp3Bytes(44'100, samples)), sound::openMp3Stream}};
    for (Case& c : cases) {
        auto stream = c.open(c.bytes);
        ASSERT_TRUE(stream) << c.what;
        size_t got = readAll(*stream).size();
        // Damage in the middle still leaves over a quarter of the audio decodable, but never all
        // of it.
        EXPECT_GT(got, whole / 4) << c.what;
        EXPECT_LT(got, whole) << c.what;
    }
    // 5000 copies of one byte make a file of neither kind, so opening must fail instead of giving
    // an empty stream.
    std::vector<uint8_t> noise(5000, 0x5A);
    EXPECT_FALSE(sound::openFlacStream(noise));
    EXPECT_FALSE(sound::openMp3Stream(noise));
}

TEST(MidiFileCheck, RefusesLengthsAndTimingItCannotTrust) {
    const std::vector<uint8_t> good = midiBytes(60, 1000);  // header 14 bytes, track chunk from 14
    // Copies the good file and overwrites bytes from offset at: in the standard MIDI header, 8 is
    // the format, 10 the track count, 12 the time division, and 18 the first track's length.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + ptrdiff_t(at));
        return b;
    };
    // Keeps the first 18 bytes (the header and the track chunk's tag), then a length whose low
    // byte is the event count, so the length itself is exact and each fault lies in the events;
    // events must stay under 256 bytes.
    auto withTrack = [&](std::vector<uint8_t> events) {
        std::vector<uint8_t> b(good.begin(), good.begin() + 18);
        b.insert(b.end(), {0, 0, 0, uint8_t(events.size())});
        b.insert(b.end(), events.begin(), events.end());
        return b;
    };
    struct Case {
        const char* reason;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no MThd header", {'M', 'T', 'h'}},
        {"format 3", patched(8, {0, 3})},
        {"no tracks", patched(10, {0, 0})},
        {"time division", patched(12, {0, 0})},
        {"time division", patched(12, {0xE7, 0x28})},  // SMPTE frames
        {"track 1 runs past the end of the file", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"track 2 runs past the end of the file", patched(10, {0, 2})},
        {"track 1 runs past the end of the file", patched(18, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"system exclusive message runs past", withTrack({0, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2})},
        {"meta event runs past", withTrack({0, 0xFF, 0x01, 0x40, 'a'})},
        {"tempo of no length", withTrack({0, 0xFF, 0x51, 0x03, 0, 0, 0, 0, 0xFF, 0x2F, 0})},
        {"data with no status", withTrack({0, 0x40, 0x40})},
        {"an event's time is cut short", withTrack({0x80, 0x80})},
        {"channel message is cut short", withTrack({0, 0x90, 0x40})},
    };
    auto ok = sound::checkMidiFile(good);
    ASSERT_TRUE(ok) << ok.reason();
    // The unpatched file must pass, and its time division reads as 480 ticks per quarter note.
    EXPECT_EQ(ok->ticksPerQuarter, 480);
    for (const Case& c : cases) {
        auto result = sound::checkMidiFile(c.bytes);
        ASSERT_FALSE(result) << c.reason;
        // Only a substring of the reason must match, so e.g. "time division" fits both the zero
        // and the SMPTE cases.
        EXPECT_NE(result.reason().find(c.reason), std::string::npos) << result.reason();
    }
}

}  // namespace
}  // namespace qeli::testing
