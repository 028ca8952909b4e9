// The commands on numbered sounds: loading, playing (`SoundPlay` with names is also the voice
// command), stopping, fades, volumes and the waits on them, and whether a key wait's end fades the
// voices out. Commands naming a sound that does not exist do nothing, and their getters return 0.
#include "sound/sound_commands.h"

#include "platform/clock.h"
#include "script/script_context.h"
#include "script/wait.h"
#include "sound/key_wait_voices.h"
#include "sound/sound_manager.h"
#include "sound/sound_play.h"

namespace qeli::sound {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// Wraps a number as a command's result.
std::optional<CommandResult> integer(int32_t value) { return CommandResult::integer(value); }

// deleteAll removes every object with this number, even those still fading out with their delete
// flag set, so getOrCreate always makes a fresh one and the names are loaded into it.
std::optional<CommandResult> SoundLoad(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    m.deleteAll(p[0].value);
    m.load(m.getOrCreate(p[0].value), p[1].str());
    return std::nullopt;
}

// SoundLoad has just created the object, so find cannot return null here. streaming and loopStart
// are set after it because load resets them. loopStart is the segment index a looping stream wraps
// back to.
std::optional<CommandResult> SoundLoadStream(ScriptContext& c, int32_t n, const Param* p) {
    SoundLoad(c, n, p);
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundObject& sound = *m.find(p[0].value);
    sound.streaming = true;
    sound.loopStart = n >= 3 ? p[2].value : 0;
    return std::nullopt;
}

// No guard here; deleteAll takes it.
std::optional<CommandResult> SoundDelete(ScriptContext& c, int32_t, const Param* p) {
    soundOf(c).deleteAll(p[0].value);
    return std::nullopt;
}

std::optional<CommandResult> SoundDeleteToFade(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    // The object is marked for deletion; the tick removes it once the fade has stopped it (1000 ms
    // when no time is given).
    if (SoundObject* sound = m.find(p[0].value)) m.fadeOutStopAndDelete(*sound, n >= 2 ? p[1].value : 1000);
    return std::nullopt;
}

std::optional<CommandResult> SoundPlay(ScriptContext& c, int32_t n, const Param* p) {
    // One parameter plays the numbered sound; two play a voice with the given names.
    if (n == 1) playNumbered(c, p[0].value);
    else playVoice(c, p[0].value, p[1].str());
    return std::nullopt;
}

std::optional<CommandResult> SoundPlayOneOnly(ScriptContext& c, int32_t n, const Param* p) {
    SoundPlay(c, n, p);
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    // Marked for deletion after playing, so find no longer sees it and the tick removes it once it
    // stops.
    if (SoundObject* sound = m.find(p[0].value)) sound->deleteFlag = true;
    return std::nullopt;
}

// With a name the sound is reloaded, which clears loop, so loop is set only afterwards; with the
// number alone the loaded sound is looped.
std::optional<CommandResult> SoundPlayLoop(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    if (n >= 2) {
        m.deleteAll(p[0].value);
        m.load(m.getOrCreate(p[0].value), p[1].str());
    }
    if (SoundObject* sound = m.find(p[0].value)) {
        sound->loop = true;
        // play starts the channel looping because loop is already true.
        m.play(*sound);
    }
    return std::nullopt;
}

// Fades out over the time given (1000 ms without one) and waits as long; while skipping, or with 0,
// the sound stops at once.
std::optional<CommandResult> SoundStop(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    int32_t ms = n >= 2 ? p[1].value : 1000;
    // While skipping, a fade is not worth waiting for, so the time is forced to 0.
    if (c.skipping()) ms = 0;
    {
        auto lock = m.guard();
        SoundObject* sound = m.find(p[0].value);
        if (!sound) return std::nullopt;
        if (ms <= 0) {
            m.stop(*sound);
            return std::nullopt;
        }
        m.fadeOutAndStop(*sound, ms);
    }
    script::WaitRule rule = script::WaitRule::forTime(platform::nowMs(), uint32_t(ms));
    // The wait keeps its full length even when skipping begins during it.
    rule.endOnSkipping = false;
    script::waitFor(c, rule);
    return std::nullopt;
}

std::optional<CommandResult> SoundStopToFade(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    if (SoundObject* sound = m.find(p[0].value)) m.fadeOutAndStop(*sound, n >= 2 ? p[1].value : 1000);
    return std::nullopt;
}

// Every object, including those already stopped, gets a 500 ms fade-out.
std::optional<CommandResult> SoundStopALL(ScriptContext& c, int32_t, const Param*) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    for (SoundObject& sound : m.objects()) m.fadeOutAndStop(sound, 500);
    return std::nullopt;
}

std::optional<CommandResult> SoundLoopSet(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    // Any nonzero value turns looping on.
    if (SoundObject* sound = m.find(p[0].value)) sound->loop = p[1].value != 0;
    return std::nullopt;
}

std::optional<CommandResult> SoundLoopGet(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundObject* sound = m.find(p[0].value);
    return integer(sound && sound->loop ? 1 : 0);
}

std::optional<CommandResult> SoundVolume(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundObject* sound = m.find(p[0].value);
    if (!sound) return integer(0);
    // setVolume only stores the value; applyVolume pushes it to the channel at once.
    m.setVolume(*sound, p[1].value);
    m.applyVolume(*sound);
    return integer(sound->volume);
}

std::optional<CommandResult> SoundVolumeToFade(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    if (SoundObject* sound = m.find(p[0].value)) m.fadeVolume(*sound, p[1].value, n >= 3 ? p[2].value : 1000);
    return std::nullopt;
}

// Takes its own guard so that it can also serve as the wait predicate: 0 for no sound or not
// sounding, 1 for playing once, 2 for looping.
int32_t stateOf(SoundManager& m, int32_t number) {
    auto lock = m.guard();
    SoundObject* sound = m.find(number);
    return sound ? m.state(*sound) : 0;
}

std::optional<CommandResult> SoundPlayWait(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    int32_t number = p[0].value;
    // Only a sound playing once is waited for; a looping one (2) would never end, so the command
    // returns at once.
    if (stateOf(m, number) != 1) return std::nullopt;
    // The predicate captures the manager by reference and the number by value, and it runs on each
    // check until the sound stops.
    script::waitFor(c, script::WaitRule::until([&m, number] { return stateOf(m, number) != 1; }));
    return std::nullopt;
}

std::optional<CommandResult> SoundPlayCheck(ScriptContext& c, int32_t, const Param* p) {
    return integer(stateOf(soundOf(c), p[0].value));
}

// Whether the end of a key wait fades the voices out; the player's choice, which System.dat keeps.
std::optional<CommandResult> DefaultKeyinSoundStopSet(ScriptContext& c, int32_t n, const Param* p) {
    // Called without parameters, it only reports the current setting.
    if (n >= 1) setKeyInSoundStop(c, p[0].value != 0);
    return integer(keyInSoundStop(c) ? 1 : 0);
}

std::optional<CommandResult> DefaultKeyinSoundStopGet(ScriptContext& c, int32_t, const Param*) {
    return integer(keyInSoundStop(c) ? 1 : 0);
}

// Each row binds a command name to its handler and the parameter counts it accepts, matching the
// handlers' own checks on n (for example "1-2" where a handler tests n >= 2).
constexpr script::CommandBinding kRows[] = {
    {"SoundLoad", SoundLoad, "2"},
    {"SoundLoadStream", SoundLoadStream, "2-3"},
    {"SoundDelete", SoundDelete, "1"},
    {"SoundDeleteToFade", SoundDeleteToFade, "1-2"},
    {"SoundPlay", SoundPlay, "1-2"},
    {"SoundPlayOneOnly", SoundPlayOneOnly, "1-2"},
    {"SoundPlayLoop", SoundPlayLoop, "1-2"},
    {"SoundStop", SoundStop, "1-2"},
    {"SoundStopToFade", SoundStopToFade, "1-2"},
    {"SoundStopALL", SoundStopALL, "*"},
    {"SoundLoopSet", SoundLoopSet, "2"},
    {"SoundLoopGet", SoundLoopGet, {"1", script::integerResult(0)}},
    {"SoundVolume", SoundVolume, {"2", script::integerResult(0)}},
    {"SoundVolumeToFade", SoundVolumeToFade, "2-3"},
    {"SoundPlayWait", SoundPlayWait, "1"},
    {"SoundPlayCheck", SoundPlayCheck, {"1", script::integerResult(0)}},
    {"DefaultKeyinSoundStopSet", DefaultKeyinSoundStopSet, "*"},
    {"DefaultKeyinSoundStopGet", DefaultKeyinSoundStopGet, "*"},
};

}  // namespace

std::span<const script::CommandBinding> soundCommandRows() { return kRows; }

}  // namespace qeli::sound
