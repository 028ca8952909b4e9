// The commands on sound groups: ranges, volumes, silence, how a group behaves while skipping and at
// key waits, restraining, the voice groups, and the per-sound silence kept in a hidden group (sound n
// in group -n, whose range is n alone; script groups are 0 or greater).
#include <vector>

#include "script/script_context.h"
#include "sound/sound_commands.h"
#include "sound/sound_play.h"

namespace qeli::sound {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// The history keeps voices of this many groups.
constexpr size_t kMaxVoiceGroups = 32;

// Wraps a number as a command's result.
std::optional<CommandResult> integer(int32_t value) { return CommandResult::integer(value); }

std::optional<CommandResult> SoundSilentSet(ScriptContext& c, int32_t, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    int32_t n = p[0].value;
    // The hidden group -n is created on first use with the range n to n, so one sound's silence
    // goes through the same group tests as the script groups. For example, sound 5 lives in group
    // -5.
    if (!m.findGroup(-n)) m.setGroup(-n, n, n);
    // Only 1 silences; any other value unsilences.
    m.setGroupSilent(*m.findGroup(-n), p[1].value == 1);
    return std::nullopt;
}

std::optional<CommandResult> SoundSilentGet(ScriptContext& c, int32_t, const Param* p) {
    // A sound never silenced has no hidden group and reads as 0.
    SoundGroup* group = soundOf(c).findGroup(-p[0].value);
    return integer(group && group->silent ? 1 : 0);
}

std::optional<CommandResult> SoundGroupSet(ScriptContext& c, int32_t, const Param* p) {
    // Negative numbers are ignored, leaving them to the hidden per-sound groups.
    if (p[0].value >= 0) soundOf(c).setGroup(p[0].value, p[1].value, p[2].value);
    return std::nullopt;
}

std::optional<CommandResult> SoundGroupVolumeSet(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundGroup* group = m.findGroup(p[0].value);
    if (!group) return integer(0);
    // With one parameter this is a getter. Setting also cancels any running fade of the group.
    if (n >= 2) m.setGroupVolume(*group, p[1].value);
    return integer(group->volume);
}

std::optional<CommandResult> SoundGroupVolumeSetToFade(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    // For a silent group, fadeGroupVolume sets the target at once instead of fading. The default
    // time is 1000 ms.
    if (SoundGroup* group = m.findGroup(p[0].value)) m.fadeGroupVolume(*group, p[1].value, n >= 3 ? p[2].value : 1000);
    return std::nullopt;
}

std::optional<CommandResult> SoundGroupVolumeGet(ScriptContext& c, int32_t, const Param* p) {
    SoundGroup* group = soundOf(c).findGroup(p[0].value);
    return integer(group ? group->volume : 0);
}

std::optional<CommandResult> SoundGroupSilentSet(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundGroup* group = m.findGroup(p[0].value);
    if (!group) return integer(0);
    // Only 1 silences. Setting cancels a running volume fade and marks the group changed, so the
    // next tick reapplies volumes.
    if (n >= 2) m.setGroupSilent(*group, p[1].value == 1);
    return integer(group->silent ? 1 : 0);
}

// Silencing fades the volume down to 0, unsilencing back up to full; the silent flag stays as it is.
std::optional<CommandResult> SoundGroupSilentSetToFade(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    if (SoundGroup* group = m.findGroup(p[0].value))
        m.fadeGroupVolume(*group, p[1].value == 1 ? 0 : 1000, n >= 3 ? p[2].value : 1000);
    return std::nullopt;
}

std::optional<CommandResult> SoundGroupSilentGet(ScriptContext& c, int32_t, const Param* p) {
    SoundGroup* group = soundOf(c).findGroup(p[0].value);
    return integer(group && group->silent ? 1 : 0);
}

std::optional<CommandResult> SoundGroupAutomodeSkipSet(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    auto lock = m.guard();
    SoundGroup* group = m.findGroup(p[0].value);
    if (!group) return integer(0);
    // The type is stored as given; the manager's inGroupOfType tests it, for example to find the
    // voices a key wait fades out.
    if (n >= 2) group->type = p[1].value;
    return integer(group->type);
}

std::optional<CommandResult> SoundGroupAutomodeSkipGet(ScriptContext& c, int32_t, const Param* p) {
    SoundGroup* group = soundOf(c).findGroup(p[0].value);
    return integer(group ? group->type : 0);
}

std::optional<CommandResult> SoundGroupRestrainTarget(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    // The first parameter is passed to setRestrain. With only that one, the target groups stay as
    // they were.
    m.setRestrain(p[0].value);
    if (n >= 2) {
        std::vector<int32_t> groups;
        // The remaining parameters are the target groups, in order.
        for (int32_t i = 1; i < n; ++i) groups.push_back(p[i].value);
        m.setRestrainTargets(std::move(groups));
    }
    return std::nullopt;
}

// Groups past the 32nd are left out.
std::optional<CommandResult> HistorySoundGroupSet(ScriptContext& c, int32_t n, const Param* p) {
    SoundManager& m = soundOf(c);
    // With no parameters the voice groups are left unchanged.
    if (n >= 1) {
        std::vector<int32_t> groups;
        // With 40 parameters, only the first 32 are kept.
        for (int32_t i = 0; i < n && groups.size() < kMaxVoiceGroups; ++i) groups.push_back(p[i].value);
        m.setVoiceGroups(std::move(groups));
    }
    return std::nullopt;
}

// Each row binds a command name to its handler and accepted parameter counts.
constexpr script::CommandBinding kRows[] = {
    {"SoundSilentSet", SoundSilentSet, "2"},
    {"SoundSilentGet", SoundSilentGet, {"1", script::integerResult(0)}},
    {"SoundGroupSet", SoundGroupSet, "3"},
    {"SoundGroupVolumeSet", SoundGroupVolumeSet, {"1-2", script::integerResult(0)}},
    {"SoundGroupVolumeSetToFade", SoundGroupVolumeSetToFade, "2-3"},
    {"SoundGroupVolumeGet", SoundGroupVolumeGet, {"1", script::integerResult(0)}},
    {"SoundGroupSilentSet", SoundGroupSilentSet, {"1-2", script::integerResult(0)}},
    {"SoundGroupSilentSetToFade", SoundGroupSilentSetToFade, "2-3"},
    {"SoundGroupSilentGet", SoundGroupSilentGet, {"1", script::integerResult(0)}},
    {"SoundGroupAutomodeSkipSet", SoundGroupAutomodeSkipSet, {"1-2", script::integerResult(0)}},
    {"SoundGroupAutomodeSkipGet", SoundGroupAutomodeSkipGet, {"1", script::integerResult(0)}},
    {"SoundGroupRestrainTarget", SoundGroupRestrainTarget, "1+"},
    {"HistorySoundGroupSet", HistorySoundGroupSet, "*"},
};

}  // namespace

std::span<const script::CommandBinding> soundGroupCommandRows() { return kRows; }

}  // namespace qeli::sound
