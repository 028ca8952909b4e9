// Test sounds made in code: WAV bytes of any PCM layout, Ogg Vorbis through libvorbisenc, and a rig
// that mixes a sound manager's output in 10 ms pieces with the 100 ms sound tick, keeping every
// sample as a capture would.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/program_data.h"
#include "sound/mixer.h"
#include "sound/sound_manager.h"

namespace qeli::testing {

// A RIFF WAVE file of 16-bit (or 8-bit) PCM holding `samples` (interleaved, in that width).
std::vector<uint8_t> wavBytes(int channels, int rate, int bits, const std::vector<int16_t>& samples);
// `ms` of a constant level, 16-bit stereo at 44.1 kHz: the mixer's level is then easy to read.
std::vector<uint8_t> levelWav(int16_t level, int ms);
// The runs of equal left-channel values of 16-bit stereo PCM at 44.1 kHz, as (value, milliseconds).
std::vector<std::pair<int16_t, int>> levelRuns(const std::vector<uint8_t>& pcm);
// `ms` of a sine of `hz` at amplitude `amplitude` (of 1), mono, encoded as Ogg Vorbis.
std::vector<uint8_t> sineOgg(int rate, double hz, double amplitude, int ms);

class SoundRig {
public:
    explicit SoundRig(files::GameFiles& files, bool logCurve = true) : manager(files, &mixer, logCurve) {}

    // Mixes `ms` more of output, ticking the manager every 100 ms of it.
    void run(uint32_t ms);
    // The mean left-channel sample over [fromMs, toMs) of everything mixed so far.
    double level(uint32_t fromMs, uint32_t toMs) const;
    uint32_t elapsedMs() const { return m_elapsedMs; }

    sound::Mixer mixer;
    sound::SoundManager manager;
    std::vector<int16_t> captured;

private:
    uint32_t m_elapsedMs = 0;
};

}  // namespace qeli::testing
