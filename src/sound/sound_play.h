// Starting sounds for the script: the skip filter, the numbered form of `SoundPlay` and its voice
// form, which fades out the previous voice after a key wait and collects the names for the history.
#pragma once

#include <cstdint>
#include <string>

#include "script/script_context.h"
#include "sound/sound_manager.h"

namespace qeli::sound {

SoundManager& soundOf(script::ScriptContext& context);
// True when the sound would be started now: not in a group that is silent to skipping while skipping.
bool passesSkipFilter(script::ScriptContext& context, int32_t number);
void playNumbered(script::ScriptContext& context, int32_t number);
void playVoice(script::ScriptContext& context, int32_t number, const std::string& names);
// Before each command, when the game's settings ask for it: group 3 is silent while the player skips
// and audible again after.
void silenceGroup3WhileSkipping(script::ScriptContext& context);

}  // namespace qeli::sound
