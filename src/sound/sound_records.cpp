/*
 * Moves the sound objects through a saved game: soundRecords copies each live object under the
 * sound lock, syncSoundRecord moves one record through the serializer at fixed header offsets, and
 * restoreSounds fades out the existing objects before recreating the recorded ones.
 */
#include "sound/sound_records.h"

namespace qeli::sound {

bool syncSoundRecord(saved::Serializer& serializer, SoundRecord& record) {
    saved::Record r(serializer, 32);
    r.endMark(4);
    r.i32(8, record.number);
    r.byteFlag(12, record.playing);
    r.byteFlag(13, record.loop);
    r.byteFlag(14, record.streaming);
    r.text(16, record.names, true);
    r.i32(24, record.volume);
    r.i32(28, record.loopStart);
    // A record with no file names counts as not whole.
    return r.ok() && !record.names.empty();
}

std::vector<SoundRecord> soundRecords(SoundManager& manager) {
    auto lock = manager.guard();
    std::vector<SoundRecord> records;
    for (const SoundObject& sound : manager.objects()) {
        if (sound.deleteFlag) continue;
        // A sound fading out to stop is saved as stopped, so loading does not bring back a sound
        // that was going away.
        bool fadingOut = sound.stopAfterFade && sound.fade.running();
        records.push_back({sound.number, manager.state(sound) != 0 && !fadingOut, sound.loop, sound.streaming,
                           manager.names(sound), sound.fade.running() ? sound.fade.target : sound.volume,
                           sound.loopStart});
    }
    return records;
}

void restoreSounds(SoundManager& manager, const std::vector<SoundRecord>& records) {
    {
        // The sounds of before fade out over half a second beside the loaded ones, which no
        // longer see them.
        auto lock = manager.guard();
        for (SoundObject& sound : manager.objects()) manager.fadeOutStopAndDelete(sound, kLoadFadeMs);
    }
    for (const SoundRecord& record : records) {
        auto lock = manager.guard();
        SoundObject& sound = manager.getOrCreate(record.number);
        manager.load(sound, record.names);
        sound.streaming = record.streaming;
        sound.loopStart = record.loopStart;
        sound.loop = record.loop;
        manager.setVolume(sound, record.volume);
        manager.applyVolume(sound);
        // Only looping sounds restart; a one-shot that was playing comes back loaded but stopped.
        if (record.playing && record.loop) manager.play(sound);
    }
}

}  // namespace qeli::sound
