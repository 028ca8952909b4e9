// The commands of CD audio and MIDI (`CDWait`, which waits for the player, is interaction's).
#pragma once

#include <span>

#include "script/command_table.h"
#include "script/script_context.h"
#include "sound/cd_audio.h"
#include "sound/midi_player.h"

namespace qeli::sound {

CdAudio& cdOf(script::ScriptContext& context);
MidiPlayer& midiOf(script::ScriptContext& context);

std::span<const script::CommandBinding> musicCommandRows();

}  // namespace qeli::sound
