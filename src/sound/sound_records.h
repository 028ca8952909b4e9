// The sounds' part of a saved game: one record per sound object that lookups see, in list order,
// each a 32-byte header and the file names joined by TAB. Offsets in the records are positions in
// the whole save file, so the writer is told where the first record goes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/sound_manager.h"

namespace qeli::sound {

// Appends the records to `file` (whose size is where they start); returns how many.
int32_t writeSoundRecords(SoundManager& manager, std::vector<uint8_t>& file);
// Replaces every sound with the `count` records that start at `offset` of `file`; looping sounds that
// were playing start again. A record that does not fit in the file ends the restore.
void readSoundRecords(SoundManager& manager, std::span<const uint8_t> file, size_t offset, int32_t count);

}  // namespace qeli::sound
