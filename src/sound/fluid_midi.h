// MIDI through FluidSynth (the one file that calls it): a synthesiser with a General MIDI SoundFont,
// and a MIDI file rendered by it as a stream of 44.1 kHz 16-bit stereo PCM, timed by the samples
// rendered (not by the wall clock), so that it follows the mixer and virtual time. FluidSynth's own
// audio drivers are never used.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "files/result.h"
#include "sound/sample_stream.h"

namespace qeli::sound {

class MidiSynth;

// The synthesiser with the SoundFont at `path` loaded; the reason says why when it cannot be.
files::Result<std::shared_ptr<MidiSynth>> createMidiSynth(const std::string& path);

// The file played from its start by `synth`, which it owns a share of; ends when the last event has
// played. `smf` must be a file that checkMidiFile accepted, and must outlive the stream. Only one
// stream may play on a synthesiser at a time.
std::unique_ptr<SampleStream> openMidiStream(std::shared_ptr<MidiSynth> synth, std::span<const uint8_t> smf);

}  // namespace qeli::sound
