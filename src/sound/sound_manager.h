// The sound manager: numbered sound objects (each a list of segments played one after the other,
// from one buffer or streamed through a ring), the sound groups and the master volume, fades, and the
// tick that advances them. One per engine; every operation takes the sound lock, which the 100 ms
// sound tick takes too. Without a mixer (sound off) all bookkeeping works and nothing is heard.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/segment.h"

namespace qeli::files {
class GameFiles;
}

namespace qeli::sound {

inline constexpr size_t kStreamBufferBytes = 705'600;
inline constexpr size_t kRefillBytes = 88'200;

// Type bits of a group: 1 means both of the others.
inline bool skippedWhileSkipping(int32_t type) { return type == 1 || (type & 2) != 0; }
inline bool keyInStop(int32_t type) { return type == 1 || (type & 4) != 0; }

// A running fade keeps its exact level, so that a slow fade moves even when one tick's step is less
// than one per mille.
struct Fade {
    double step = 0;  // volume per millisecond; 0 when no fade runs
    int32_t target = 0;
    double level = 0;
    bool running() const { return step != 0; }
};

struct SoundGroup {
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t volume = 1000;
    bool silent = false;
    int32_t type = 0;
    Fade fade;
    bool changed = false;
    bool holds(int32_t n) const { return lowest <= n && n <= highest; }
};

struct SoundObject {
    int32_t number = 0;
    bool playing = false;
    bool loop = false;
    int32_t volume = 1000;
    int32_t loopStart = 0;
    size_t current = 0;
    Fade fade;
    bool stopAfterFade = false;
    int32_t savedVolume = 1000;
    bool deleteFlag = false;
    bool streaming = false;
    std::vector<Segment> segments;
    std::shared_ptr<MixerChannel> buffer;
    // A stream's ring: bytes written in total, and where the data ended (written total then).
    uint64_t written = 0;
    std::optional<uint64_t> endMark;
};

// What the voice commands keep between commands.
struct VoiceState {
    // The file names of the voices played for the current page, TAB-separated; the history takes them.
    std::string pendingNames;
    // Set by every key wait; a voice played after it fades out the previous one.
    bool keyWaitPassed = false;
    // Group 3 was made silent because the player is skipping.
    bool group3SilencedBySkipping = false;
};

class SoundManager {
public:
    VoiceState voices;

    // Its sounds play on the mixer's `line`.
    SoundManager(files::GameFiles& files, Mixer* mixer, bool logCurve, MixerLine line = MixerLine::Wave);
    // Sound on (with the mixer to play through) or off (null), and the volume curve of the settings.
    void configure(Mixer* mixer, bool logCurve);
    // The mixer sounds play through; null while sound is off.
    Mixer* mixer() const { return m_mixer; }
    ~SoundManager();

    // The sound lock; the operations take it themselves, a command holds it across several.
    std::unique_lock<std::recursive_mutex> guard() { return std::unique_lock(m_lock); }

    SoundObject* find(int32_t number);
    SoundObject& getOrCreate(int32_t number);
    void deleteAll(int32_t number);
    void deleteEverything();
    std::list<SoundObject>& objects() { return m_objects; }

    void load(SoundObject& sound, const std::string& names);
    void play(SoundObject& sound);
    void stop(SoundObject& sound);
    int state(const SoundObject& sound) const;
    void setVolume(SoundObject& sound, int32_t volume);
    void applyVolume(SoundObject& sound);
    void fadeVolume(SoundObject& sound, int32_t target, int32_t ms);
    void fadeOutAndStop(SoundObject& sound, int32_t ms);
    void fadeOutStopAndDelete(SoundObject& sound, int32_t ms);
    void playOneShotCopy(const SoundObject& sound);
    std::string names(const SoundObject& sound) const;

    bool anyKeyInStopVoicePlaying();
    void fadeOutKeyInStop(int32_t ms);

    void setGroup(int32_t group, int32_t lowest, int32_t highest);
    SoundGroup* findGroup(int32_t group);
    void setGroupVolume(SoundGroup& group, int32_t volume);
    void setGroupSilent(SoundGroup& group, bool silent);
    void fadeGroupVolume(SoundGroup& group, int32_t target, int32_t ms);
    bool inGroup(int32_t number, int32_t group);
    // Whether any group holding `number` has a type that `test` accepts.
    bool inGroupOfType(int32_t number, bool (*test)(int32_t));
    bool inSilentGroup(int32_t number) const;
    // Master and group volumes combined for `number` (0 when a silent group holds it), per mille.
    int32_t effectiveVolume(int32_t number) const;

    void setVoiceGroups(std::vector<int32_t> groups);
    bool inVoiceGroup(int32_t number);
    void setRestrain(int32_t volume) { m_restrainVolume = volume; }
    void setRestrainTargets(std::vector<int32_t> groups);

    // Advances fades, refills streams and sweeps stopped one-shot copies; `elapsedMs` since the last.
    void tick(uint32_t elapsedMs);

private:
    void refill(SoundObject& sound);
    size_t readStream(SoundObject& sound, std::span<uint8_t> out);
    void releaseBuffer(SoundObject& sound);
    bool tickSound(SoundObject& sound, uint32_t elapsedMs);
    void restrain();

    files::GameFiles& m_files;
    Mixer* m_mixer;
    MixerLine m_line;
    bool m_logCurve;
    std::recursive_mutex m_lock;
    std::list<SoundObject> m_objects;
    std::map<int32_t, SoundGroup> m_groups;
    // Only its volume and fade are used. TODO: fade it out and back when the desktop session is locked
    // and unlocked, once the platform reports that.
    SoundGroup m_master;
    std::vector<int32_t> m_voiceGroups;
    int32_t m_restrainVolume = 1000;
    std::vector<int32_t> m_restrainTargets;
    std::vector<uint8_t> m_refillBuffer = std::vector<uint8_t>(kRefillBytes);
};

}  // namespace qeli::sound
