#include "sound/sound_records.h"

#include <cstring>

#include "files/byte_reader.h"

namespace qeli::sound {

namespace {

constexpr uint32_t kHeaderSize = 32;

void putU32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

int32_t writeSoundRecords(SoundManager& manager, std::vector<uint8_t>& file) {
    auto lock = manager.guard();
    int32_t count = 0;
    for (const SoundObject& sound : manager.objects()) {
        if (sound.deleteFlag) continue;
        std::string names = manager.names(sound);
        size_t at = file.size();
        file.resize(at + kHeaderSize + names.size() + 1, 0);
        putU32(file, at, kHeaderSize);
        putU32(file, at + 4, uint32_t(file.size()));
        putU32(file, at + 8, uint32_t(sound.number));
        bool fadingOut = sound.stopAfterFade && sound.fade.running();
        file[at + 12] = manager.state(sound) != 0 && !fadingOut ? 1 : 0;
        file[at + 13] = sound.loop ? 1 : 0;
        file[at + 14] = sound.streaming ? 1 : 0;
        putU32(file, at + 16, uint32_t(at + kHeaderSize));
        putU32(file, at + 20, uint32_t(names.size() + 1));
        putU32(file, at + 24, uint32_t(sound.fade.running() ? sound.fade.target : sound.volume));
        putU32(file, at + 28, uint32_t(sound.loopStart));
        std::memcpy(file.data() + at + kHeaderSize, names.data(), names.size());
        ++count;
    }
    return count;
}

void readSoundRecords(SoundManager& manager, std::span<const uint8_t> file, size_t offset, int32_t count) {
    manager.deleteEverything();
    files::ByteReader reader(file);
    for (int32_t i = 0; i < count && reader.seek(offset); ++i) {
        reader.u32();
        uint32_t next = reader.u32();
        int32_t number = reader.i32();
        bool playing = reader.u8() != 0, loop = reader.u8() != 0, streaming = reader.u8() != 0;
        reader.u8();
        uint32_t namesAt = reader.u32(), namesLength = reader.u32();
        int32_t volume = reader.i32(), loopStart = reader.i32();
        auto text = reader.at(namesAt, namesLength);
        if (reader.failed() || !text || text->empty()) return;
        std::string names(text->begin(), text->end() - 1);
        names.resize(std::strlen(names.c_str()));
        auto lock = manager.guard();
        SoundObject& sound = manager.getOrCreate(number);
        manager.load(sound, names);
        sound.streaming = streaming;
        sound.loopStart = loopStart;
        sound.loop = loop;
        manager.setVolume(sound, volume);
        manager.applyVolume(sound);
        if (playing && loop) manager.play(sound);
        offset = next;
    }
}

}  // namespace qeli::sound
