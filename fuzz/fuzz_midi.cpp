// Fuzzes the MIDI path as MIDIPlay uses it: our check of the file, then, for a file it accepts and
// when Debian's SoundFont is installed, FluidSynth's reading and playing of it (at most ten seconds
// of music rendered).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/fluid_midi.h"
#include "sound/midi_file.h"

namespace {

std::shared_ptr<qeli::sound::MidiSynth> synthesiser() {
    static std::shared_ptr<qeli::sound::MidiSynth> synth = [] {
        auto made = qeli::sound::createMidiSynth("/usr/share/sounds/sf2/TimGM6mb.sf2");
        return made ? *made : nullptr;
    }();
    return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (!qeli::sound::checkMidiFile(bytes)) return 0;
    auto synth = synthesiser();
    if (!synth) return 0;
    auto stream = qeli::sound::openMidiStream(synth, bytes);
    std::vector<uint8_t> piece(88'200);
    for (int i = 0; i < 20 && stream->read(piece) > 0; ++i) {
    }
    return 0;
}
