// Music fixtures made in code: FLAC through libFLAC's encoder, MP3 through LAME, and Standard MIDI
// Files of one held note (or of silence).
#pragma once

#include <cstdint>
#include <vector>

namespace qeli::testing {

// 16-bit PCM (interleaved) as a FLAC file.
std::vector<uint8_t> flacBytes(int channels, int rate, const std::vector<int16_t>& samples);
// 16-bit stereo PCM (interleaved) as an MP3 file at 128 kbit/s.
std::vector<uint8_t> mp3Bytes(int rate, const std::vector<int16_t>& samples);
// Format 0, 480 ticks a quarter at 120 beats a minute: `note` (on channel 0, piano) held for `ms`;
// a negative note makes `ms` of silence.
std::vector<uint8_t> midiBytes(int note, int ms);

}  // namespace qeli::testing
