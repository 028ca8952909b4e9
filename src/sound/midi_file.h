// Our check of a Standard MIDI File before the synthesiser reads it: the header, every track chunk
// whole within the file, and every event whole within its track, so that no length read from the
// file can make anything read past the end or allocate more than the file holds.
#pragma once

#include <cstdint>
#include <span>

#include "files/result.h"

namespace qeli::sound {

struct MidiFileSummary {
    int format = 0;  // 0, 1 or 2
    int tracks = 0;
    int ticksPerQuarter = 0;
};

files::Result<MidiFileSummary> checkMidiFile(std::span<const uint8_t> bytes);

}  // namespace qeli::sound
