/*
 * Owns the numbered sound objects and the sound groups, feeds their PCM to mixer channels and runs
 * every fade from the tick. load splits tab-separated names into segments. play opens and decodes
 * them, then creates a channel holding the whole sound, or a ring of kStreamBufferBytes for a
 * stream, and fills it. tick applies restraint, advances master, group and sound fades, refills
 * stream rings through readStream, reapplies volumes when anything changed, and drops marked
 * objects that have stopped. Methods take guard() and also call one another while holding it, so
 * the lock is entered again by the same thread. Volumes are in thousandths, with 1000 as full.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cstring>

#include "files/program_data.h"
#include "sound/volume.h"

namespace qeli::sound {

namespace {

Fade startFade(int32_t from, int32_t target, int32_t ms) {
    // The step is volume per millisecond: from 1000 to 0 over 500 ms gives -2. With no time, the
    // whole distance is covered in one millisecond, so the first tick reaches the target.
    double step = ms <= 0 ? double(target - from) : double(target - from) / ms;
    return Fade{step, target, double(from)};
}

// One tick of a fade that stops at its target; true once it has reached it.
bool advanceTowards(Fade& fade, int32_t& volume, uint32_t elapsedMs) {
    // Level 1000 with step -2 over 16 ms gives 968. The clamp keeps the level from passing the
    // target, so the volume lands on it exactly.
    fade.level += fade.step * elapsedMs;
    fade.level = fade.step > 0 ? std::min(fade.level, double(fade.target)) : std::max(fade.level, double(fade.target));
    volume = int32_t(fade.level);
    return volume == fade.target;
}

// Group and master fades: the tick that finds the volume at or past the target ends the fade there.
bool advanceGroupFade(SoundGroup& group, uint32_t elapsedMs) {
    // A direct volume or silence change is reported once and then cleared, so it causes a single
    // reapplication of volumes.
    bool changed = group.changed;
    group.changed = false;
    if (!group.fade.running()) return changed;
    // This checks the volume from the previous tick. A tick may carry the volume past the target
    // (10 with step -3 over 16 ms gives -38), and the next tick snaps it back to the target.
    bool reached = group.fade.step > 0 ? group.volume >= group.fade.target : group.volume <= group.fade.target;
    if (reached) {
        group.volume = group.fade.target;
        group.fade = {};
    } else {
        group.fade.level += group.fade.step * elapsedMs;
        group.volume = int32_t(group.fade.level);
    }
    return true;
}

}  // namespace

SoundManager::SoundManager(files::GameFiles& files, Mixer* mixer, bool logCurve, MixerLine line)
    : m_files(files), m_mixer(mixer), m_line(line), m_logCurve(logCurve) {}

SoundManager::~SoundManager() = default;

void SoundManager::configure(Mixer* mixer, bool logCurve) {
    auto lock = guard();
    // Dropping the objects also drops their channels from the old mixer.
    m_objects.clear();
    m_mixer = mixer;
    m_logCurve = logCurve;
}

// ---- Objects ------------------------------------------------------------------------------------

SoundObject* SoundManager::find(int32_t number) {
    auto lock = guard();
    // Objects marked for deletion are skipped, so sounds that are fading out to be removed are
    // invisible to commands.
    for (auto& sound : m_objects)
        if (sound.number == number && !sound.deleteFlag) return &sound;
    return nullptr;
}

SoundObject& SoundManager::getOrCreate(int32_t number) {
    auto lock = guard();
    if (SoundObject* sound = find(number)) return *sound;
    // New objects go to the front, so find meets them before any object of the same number that is
    // still around.
    m_objects.emplace_front().number = number;
    return m_objects.front();
}

void SoundManager::deleteAll(int32_t number) {
    auto lock = guard();
    // Unlike find, this also removes marked objects that are still fading.
    m_objects.remove_if([&](const SoundObject& s) { return s.number == number; });
}

void SoundManager::deleteEverything() {
    auto lock = guard();
    m_objects.clear();
}

void SoundManager::load(SoundObject& sound, const std::string& names) {
    auto lock = guard();
    // The sound is stopped before its channel is released, so the channel is silenced first.
    stop(sound);
    releaseBuffer(sound);
    sound.segments.clear();
    sound.loop = sound.streaming = false;
    sound.loopStart = 0;
    size_t start = 0;
    while (true) {
        // A missing tab gives npos, and substr then takes the rest: "a\tb" gives segments "a" and
        // "b", "a\t" gives "a" and "", and an empty string gives one segment with an empty name.
        size_t tab = names.find('\t', start);
        sound.segments.emplace_back().name = names.substr(start, tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

// The inverse of load: segment names joined by tabs.
std::string SoundManager::names(const SoundObject& sound) const {
    std::string out;
    for (const auto& segment : sound.segments) {
        if (&segment != &sound.segments.front()) out += '\t';
        out += segment.name;
    }
    return out;
}

void SoundManager::releaseBuffer(SoundObject& sound) {
    sound.buffer.reset();
    sound.written = 0;
    sound.endMark.reset();
}

// A file is read and decoded once, on first play; the sound tick may wait for that, the audio device
// never does (it takes only the mixer's lock).
void SoundManager::play(SoundObject& sound) {
    // Files are opened before the guard is taken, so reading and decoding do not hold the lock.
    // Each segment opens only on its first play.
    for (auto& segment : sound.segments) openSegment(segment, m_files, sound.streaming);
    auto lock = guard();
    sound.current = 0;
    sound.playing = true;
    if (!m_mixer || sound.segments.empty()) return;
    // The channel's format comes from the first segment alone; later segments are written into it
    // as they are.
    const PcmFormat* format = segmentFormat(sound.segments.front());
    size_t size = kStreamBufferBytes;
    if (!sound.streaming) {
        size = 0;
        // For a whole buffer, the channel holds every segment's PCM back to back.
        for (const auto& segment : sound.segments) size += segment.pcm.bytes.size();
    }
    releaseBuffer(sound);
    // A missing or undecodable first segment leaves the sound without a channel. playing stays
    // true, but state() reports 0 because there is no buffer.
    if (!format || size == 0) return;
    sound.buffer = m_mixer->createChannel(*format, size, m_line);
    if (!sound.buffer) return;
    if (sound.streaming) {
        // The first fill is the whole ring, as eight refills would make it, read straight into it;
        // the silence after a short stream is left to the mixer.
        sound.buffer->fillBeforeStart([&](std::span<uint8_t> ring) {
            size_t got = readStream(sound, ring);
            // endMark is the byte count of real data, and refill stops the channel once playback
            // reaches it.
            if (got < ring.size()) sound.endMark = got;
            // The whole ring counts as written even when the data ran short, because the mixer
            // supplies the silence after it.
            sound.written = ring.size();
            return got;
        });
    } else {
        size_t offset = 0;
        for (const auto& segment : sound.segments) {
            sound.buffer->write(offset, segment.pcm.bytes);
            offset += segment.pcm.bytes.size();
        }
    }
    applyVolume(sound);
    // Streams always run the channel as a ring; buffered sounds loop only when loop is set.
    sound.buffer->start(sound.streaming || sound.loop);
}

void SoundManager::stop(SoundObject& sound) {
    auto lock = guard();
    sound.playing = false;
    sound.fade = {};
    sound.stopAfterFade = false;
    if (sound.buffer) {
        // The channel is silenced before it is stopped.
        sound.buffer->setCentibels(kSilentCentibels);
        sound.buffer->stop();
    }
}

int SoundManager::state(const SoundObject& sound) const {
    if (!sound.playing || !sound.buffer || !sound.buffer->playing()) return 0;
    // 0 when stopped or without a playing channel, 2 when looping, 1 when playing once.
    return sound.loop ? 2 : 1;
}

void SoundManager::setVolume(SoundObject& sound, int32_t volume) {
    auto lock = guard();
    sound.volume = volume;
}

void SoundManager::applyVolume(SoundObject& sound) {
    auto lock = guard();
    // The group chain gives thousandths, scaled by the sound's own volume: effective 500 with a
    // sound volume of 800 gives 400, which centibelsOf converts with the linear or log curve.
    if (sound.buffer) sound.buffer->setCentibels(centibelsOf(effectiveVolume(sound.number) * sound.volume / 1000, m_logCurve));
}

void SoundManager::fadeVolume(SoundObject& sound, int32_t target, int32_t ms) {
    auto lock = guard();
    // The level changes on the ticks; with no fade running, the volume is applied now.
    sound.fade = startFade(sound.volume, target, ms);
    if (!sound.fade.running()) applyVolume(sound);
}

void SoundManager::fadeOutAndStop(SoundObject& sound, int32_t ms) {
    auto lock = guard();
    // On a repeated fade-out, savedVolume keeps the volume from before the first fade, not the
    // partly faded one.
    if (sound.stopAfterFade) {
        sound.fade = startFade(sound.volume, 0, ms < 1 ? 0 : ms);
    } else {
        sound.savedVolume = sound.volume;
        sound.fade = startFade(sound.volume, 0, ms < 1 ? 0 : ms);
        sound.stopAfterFade = true;
    }
    // A sound already silent has nothing to fade: it stops at the next tick.
    if (!sound.fade.running()) sound.fade = Fade{-1, 0, 0};
}

void SoundManager::fadeOutStopAndDelete(SoundObject& sound, int32_t ms) {
    auto lock = guard();
    fadeOutAndStop(sound, ms);
    sound.deleteFlag = true;
}

// The copy takes only the names and reads its files again when played. Its delete flag hides it
// from find, and the tick removes it once it stops.
void SoundManager::playOneShotCopy(const SoundObject& sound) {
    SoundObject copy;
    copy.number = sound.number;
    copy.deleteFlag = true;
    for (const auto& segment : sound.segments) copy.segments.emplace_back().name = segment.name;
    auto lock = guard();
    m_objects.push_back(std::move(copy));
    play(m_objects.back());
}

// ---- Streams ------------------------------------------------------------------------------------

// Reads on through the segments; a looping stream goes back to its loop-start segment, whose
// segments (to the last) start again from their beginning.
size_t SoundManager::readStream(SoundObject& sound, std::span<uint8_t> out) {
    size_t done = 0;
    // This tracks whether any bytes came since the last wrap. If a full pass from the loop start
    // yields nothing, the loop ends instead of wrapping forever.
    bool readSinceWrap = true;
    while (done < out.size() && sound.current < sound.segments.size()) {
        size_t got = readSegment(sound.segments[sound.current], out.subspan(done));
        done += got;
        readSinceWrap = readSinceWrap || got > 0;
        if (done == out.size()) break;
        // A short read moves on to the next segment.
        if (sound.current + 1 < sound.segments.size()) {
            ++sound.current;
            continue;
        }
        if (!sound.loop || !readSinceWrap) break;
        // loopStart is clamped to a real segment: 5 with three segments wraps to segment 2, and a
        // negative value wraps to 0.
        sound.current = size_t(std::clamp<int32_t>(sound.loopStart, 0, int32_t(sound.segments.size()) - 1));
        // Only segments from the loop start to the last are rewound; earlier ones are never read
        // again.
        for (size_t i = sound.current; i < sound.segments.size(); ++i) rewindSegment(sound.segments[i]);
        readSinceWrap = false;
    }
    return done;
}

// Keeps the ring ahead of the play position; once the data has ended and the silence after it
// starts playing, the stream stops.
void SoundManager::refill(SoundObject& sound) {
    if (!sound.buffer || !sound.streaming || !sound.playing) return;
    MixerChannel& buffer = *sound.buffer;
    uint64_t played = buffer.playedBytes();
    // endMark counts stream bytes from the start of playback, the same measure as playedBytes.
    if (sound.endMark && played >= *sound.endMark) {
        buffer.stop();
        return;
    }
    // An underrun moves the write position up to the play position, so the whole ring becomes
    // free.
    if (played > sound.written) sound.written = played;  // underrun: the whole ring is free
    size_t block = size_t(buffer.format().blockAlign());
    // Free space is the ring minus bytes written but not yet played: a ring of 1000 with 1500
    // written and 1200 played leaves 700.
    size_t writable = size_t(buffer.size() - (sound.written - played));
    size_t count = std::min(writable, kRefillBytes);
    // This rounds down to whole frames: with a block of 4, a count of 702 becomes 700.
    count -= count % block;
    if (count == 0) return;
    std::span<uint8_t> piece(m_refillBuffer.data(), count);
    size_t got = readStream(sound, piece);
    // The rest of a short read is padded with silence: 0x80 for 8-bit unsigned samples, 0 for
    // 16-bit signed ones.
    std::fill(piece.begin() + ptrdiff_t(got), piece.end(), uint8_t(buffer.format().bitsPerSample == 8 ? 0x80 : 0));
    // Only the first short read sets the end; later padding does not move it.
    if (got < count && !sound.endMark) sound.endMark = sound.written + got;
    buffer.write(size_t(sound.written % buffer.size()), piece);
    // The position advances by the full count, padding included, because that much was written
    // into the ring.
    sound.written += count;
}

// ---- Voices -------------------------------------------------------------------------------------

bool SoundManager::anyKeyInStopVoicePlaying() {
    auto lock = guard();
    return std::any_of(m_objects.begin(), m_objects.end(), [&](const SoundObject& s) {
        // A voice counts if it plays once, lies in a group whose type passes keyInStop and is not
        // in a silent group.
        return state(s) == 1 && inGroupOfType(s.number, keyInStop) && !inSilentGroup(s.number);
    });
}

void SoundManager::fadeOutKeyInStop(int32_t ms) {
    auto lock = guard();
    for (auto& sound : m_objects)
        if (state(sound) == 1 && inGroupOfType(sound.number, keyInStop)) fadeOutAndStop(sound, ms);
}

// ---- Groups and volumes -------------------------------------------------------------------------

void SoundManager::setGroup(int32_t group, int32_t lowest, int32_t highest) {
    auto lock = guard();
    // A missing group is created with default settings; an existing one keeps its volume, silence,
    // type and fade.
    SoundGroup& g = m_groups[group];
    g.lowest = lowest;
    g.highest = highest;
}

SoundGroup* SoundManager::findGroup(int32_t group) {
    auto lock = guard();
    auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : &it->second;
}

void SoundManager::setGroupVolume(SoundGroup& group, int32_t volume) {
    auto lock = guard();
    // A direct change cancels the fade and marks the group changed, so the next tick reapplies the
    // volumes of sounding sounds.
    group.fade = {};
    group.volume = volume;
    group.changed = true;
}

void SoundManager::setGroupSilent(SoundGroup& group, bool silent) {
    auto lock = guard();
    group.fade = {};
    group.silent = silent;
    group.changed = true;
}

void SoundManager::fadeGroupVolume(SoundGroup& group, int32_t target, int32_t ms) {
    auto lock = guard();
    // A silent group cannot be heard fading, so it takes the target volume at once.
    if (group.silent) {
        setGroupVolume(group, target);
        return;
    }
    group.fade = startFade(group.volume, target, ms);
}

bool SoundManager::inGroup(int32_t number, int32_t group) {
    SoundGroup* g = findGroup(group);
    return g && g->holds(number);
}

bool SoundManager::inGroupOfType(int32_t number, bool (*test)(int32_t)) {
    auto lock = guard();
    // `test` judges a group's type; the sound matches if any group holding it passes.
    return std::any_of(m_groups.begin(), m_groups.end(),
                       [&](const auto& entry) { return entry.second.holds(number) && test(entry.second.type); });
}

bool SoundManager::inSilentGroup(int32_t number) const {
    return std::any_of(m_groups.begin(), m_groups.end(),
                       [&](const auto& entry) { return entry.second.holds(number) && entry.second.silent; });
}

// Master × every group holding the number, each step divided by 1000 and truncated; the sound's own
// volume is applied by the caller.
int32_t SoundManager::effectiveVolume(int32_t number) const {
    // Silence in any group holding the number wins over every volume.
    if (inSilentGroup(number)) return 0;
    int64_t g = 1000;
    // Groups at 500 and 800 with master at 1000 give 1000, then 500, then 400, then 400. The
    // 64-bit product keeps the steps from overflowing.
    for (const auto& [id, group] : m_groups)
        if (group.holds(number)) g = g * group.volume / 1000;
    return int32_t(g * m_master.volume / 1000);
}

void SoundManager::setVoiceGroups(std::vector<int32_t> groups) {
    auto lock = guard();
    m_voiceGroups = std::move(groups);
}

bool SoundManager::inVoiceGroup(int32_t number) {
    auto lock = guard();
    // A sound is a voice when any group listed by HistorySoundGroupSet holds it.
    return std::any_of(m_voiceGroups.begin(), m_voiceGroups.end(), [&](int32_t g) { return inGroup(number, g); });
}

void SoundManager::setRestrainTargets(std::vector<int32_t> groups) {
    auto lock = guard();
    m_restrainTargets = std::move(groups);
}

// ---- The tick -----------------------------------------------------------------------------------

// While a voice plays once, the target groups are lowered to the restrain volume; after it, back up.
void SoundManager::restrain() {
    // A restrain volume of 1000 means no restraining.
    if (m_restrainVolume == 1000) return;
    bool voice = std::any_of(m_objects.begin(), m_objects.end(), [&](const SoundObject& s) {
        // Only sounds playing once count as voices; looping ones do not.
        return state(s) == 1 && !s.loop && inVoiceGroup(s.number);
    });
    for (int32_t id : m_restrainTargets) {
        SoundGroup* group = findGroup(id);
        // Groups already fading are left alone, so a fade is not restarted on every tick.
        if (!group || group->fade.running()) continue;
        // Target groups go down over 200 ms while a voice plays and come back to full over 500 ms
        // after it.
        if (voice && group->volume != m_restrainVolume) fadeGroupVolume(*group, m_restrainVolume, 200);
        if (!voice && group->volume != 1000) fadeGroupVolume(*group, 1000, 500);
    }
}

bool SoundManager::tickSound(SoundObject& sound, uint32_t elapsedMs) {
    // The return value tells the tick that this sound's volume changed.
    if (!sound.fade.running()) return false;
    // The target was reached on an earlier tick: the volume is applied and the fade ends. A
    // stopping fade then stops the sound and restores its volume from before the fade, for the
    // next play.
    if (sound.volume == sound.fade.target) {
        applyVolume(sound);
        sound.fade = {};
        if (sound.stopAfterFade) {
            stop(sound);
            sound.volume = sound.savedVolume;
        }
        return true;
    }
    // The volume moves now; the next tick applies it and ends the fade.
    advanceTowards(sound.fade, sound.volume, elapsedMs);
    return true;
}

void SoundManager::tick(uint32_t elapsedMs) {
    auto lock = guard();
    // Restraint runs first, so the fades it starts advance in this same tick.
    restrain();
    bool changed = advanceGroupFade(m_master, elapsedMs);
    for (auto& [id, group] : m_groups) changed = advanceGroupFade(group, elapsedMs) || changed;
    for (auto& sound : m_objects) {
        // Stream rings are refilled on every tick, whether or not a fade runs.
        refill(sound);
        changed = tickSound(sound, elapsedMs) || changed;
    }
    // Any master, group or sound change reapplies the volume of every sounding sound, since one
    // group's change can affect many sounds.
    if (changed)
        for (auto& sound : m_objects)
            if (state(sound) != 0) applyVolume(sound);
    // Marked objects stay until they are silent, so fades to deletion and one-shot copies finish
    // playing before removal.
    m_objects.remove_if([&](const SoundObject& s) { return s.deleteFlag && state(s) == 0; });
}

}  // namespace qeli::sound
