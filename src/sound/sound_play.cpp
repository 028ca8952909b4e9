#include "sound/sound_play.h"

#include "files/engine_settings.h"
#include "platform/clock.h"

namespace qeli::sound {

SoundManager& soundOf(script::ScriptContext& context) { return *context.services.sound; }

bool passesSkipFilter(script::ScriptContext& context, int32_t number) {
    script::ScriptRecord* frame = context.top();
    bool skipping = frame && frame->skipLevel != 0 && context.skipping();
    return !skipping || !soundOf(context).inGroupOfType(number, skippedWhileSkipping);
}

void playNumbered(script::ScriptContext& context, int32_t number) {
    SoundManager& m = soundOf(context);
    auto lock = m.guard();
    if (SoundObject* sound = m.find(number); sound && passesSkipFilter(context, number)) m.play(*sound);
}

void playVoice(script::ScriptContext& context, int32_t number, const std::string& names) {
    SoundManager& m = soundOf(context);
    bool wasPlaying = false;
    {
        auto lock = m.guard();
        if (m.inGroupOfType(number, keyInStop)) {
            if (m.voices.keyWaitPassed) m.fadeOutKeyInStop(100);
            m.voices.keyWaitPassed = false;
        }
        SoundObject* sound = m.find(number);
        wasPlaying = sound && m.state(*sound) != 0;
    }
    // Lets the sound that had the number fall quiet before it is replaced.
    if (wasPlaying) platform::sleepMs(100);
    auto lock = m.guard();
    m.deleteAll(number);
    SoundObject& sound = m.getOrCreate(number);
    m.load(sound, names);
    if (passesSkipFilter(context, number)) m.play(sound);
    script::ScriptRecord* frame = context.top();
    if (frame && frame->subMenuMark != 0) return;
    if (!m.inVoiceGroup(number)) return;
    if (!m.voices.pendingNames.empty()) m.voices.pendingNames += '\t';
    m.voices.pendingNames += names;
}

// Only group 3, whatever group the setting names: its value only turns the rule on. A group the
// script made silent itself stays so.
// Runs before every command: the sound lock is taken only when skipping began or ended since the
// group was last silenced or given back (that mark is the game thread's alone).
void silenceGroup3WhileSkipping(script::ScriptContext& context) {
    if (context.settings.soundGroupNumberToSkipSilent < 0 || !context.services.sound) return;
    const script::ScriptRecord* frame = context.top();
    const bool skipping = frame && frame->skipLevel != 0 && context.skipping();
    SoundManager& m = soundOf(context);
    bool& silenced = m.voices.group3SilencedBySkipping;
    if (skipping == silenced) return;
    auto lock = m.guard();
    SoundGroup* group = m.findGroup(3);
    if (!group) return;
    if (skipping && !group->silent) {
        m.setGroupSilent(*group, true);
        silenced = true;
    } else if (!skipping) {
        m.setGroupSilent(*group, false);
        silenced = false;
    }
}

}  // namespace qeli::sound
