// `CD` and its settings, `MIDIPlay` and `MIDIStop`. The track and loop flag `CD` stores are what a
// save slot keeps; the CD itself plays ripped tracks (cd_audio.h).
#include "sound/music_commands.h"

namespace qeli::sound {

CdAudio& cdOf(script::ScriptContext& context) { return *context.services.cd; }
MidiPlayer& midiOf(script::ScriptContext& context) { return *context.services.midi; }

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// While skipping the track is stopped first, so that skipping through a scene starts its track anew.
std::optional<CommandResult> CD(ScriptContext& c, int32_t n, const Param* p) {
    CdAudio& cd = cdOf(c);
    cd.stored.track = p[0].value;
    if (n >= 2) cd.stored.loop = p[1].value == 1 ? 1 : 0;
    bool skipping = c.skipping();
    if (skipping) cd.stop();
    if (cd.stored.track != 0) cd.request(cd.stored.track, cd.stored.loop == 1);
    else if (!skipping) cd.stop();
    return std::nullopt;
}

std::optional<CommandResult> CDPlayMode(ScriptContext& c, int32_t, const Param* p) {
    CdAudio& cd = cdOf(c);
    cd.stored.loop = p[0].value == 1 ? 1 : 0;
    cd.setLoop(cd.stored.loop == 1);
    return std::nullopt;
}

// The original keeps this command with no effect and no result.
std::optional<CommandResult> CDPlayTime(ScriptContext&, int32_t, const Param*) { return std::nullopt; }

std::optional<CommandResult> CDSilentSet(ScriptContext& c, int32_t, const Param* p) {
    cdOf(c).setSilent(p[0].value != 0);
    return std::nullopt;
}

std::optional<CommandResult> CDSilentGet(ScriptContext& c, int32_t, const Param*) {
    return CommandResult::integer(cdOf(c).silent() ? 1 : 0);
}

std::optional<CommandResult> CDNameSet(ScriptContext& c, int32_t, const Param* p) {
    cdOf(c).chooseDrive(p[0].str());
    return std::nullopt;
}

std::optional<CommandResult> MIDIPlay(ScriptContext& c, int32_t, const Param* p) {
    midiOf(c).play(p[0].str());
    return std::nullopt;
}

std::optional<CommandResult> MIDIStop(ScriptContext& c, int32_t, const Param*) {
    midiOf(c).stop();
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"CD", CD, "1-2"},
    {"CDPlayMode", CDPlayMode, "1"},
    {"CDPlayTime", CDPlayTime, "*"},
    {"CDSilentSet", CDSilentSet, "1"},
    {"CDSilentGet", CDSilentGet, {"*", script::integerResult(0)}},
    {"CDNameSet", CDNameSet, "1"},
    {"MIDIPlay", MIDIPlay, "1"},
    {"MIDIStop", MIDIStop, "*"},
};

}  // namespace

std::span<const script::CommandBinding> musicCommandRows() { return kRows; }

}  // namespace qeli::sound
