// The sounds' part of a saved game: one record per sound object that lookups see, in list order,
// each a 32-byte header and the file names joined by TAB. Offsets in the records are positions in
// the whole save file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "saved/serializer.h"
#include "sound/sound_manager.h"

namespace qeli::sound {

struct SoundRecord {
    int32_t number = 0;
    // Playing, and not fading out to stop.
    bool playing = false;
    bool loop = false;
    bool streaming = false;
    std::string names;
    // The fade's target while a fade runs.
    int32_t volume = 0;
    int32_t loopStart = 0;
};

// One record where the serializer stands; false when it was not whole.
bool syncSoundRecord(saved::Serializer& serializer, SoundRecord& record);

// The records of every sound object whose delete flag is clear.
std::vector<SoundRecord> soundRecords(SoundManager& manager);
// Replaces every sound with the recorded ones; looping sounds that were playing start again, and
// the sounds of before fade out over kLoadFadeMs.
constexpr int32_t kLoadFadeMs = 500;
void restoreSounds(SoundManager& manager, const std::vector<SoundRecord>& records);

}  // namespace qeli::sound
