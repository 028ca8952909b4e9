#include "interaction/interaction.h"

#include "sound/sound_play.h"

namespace qeli::interaction {

// TODO: the reading modes arrive with the key wait; until then no mode is ever on.
void Interaction::beforeCommand(script::ScriptContext& context) { sound::silenceGroup3WhileSkipping(context); }
bool Interaction::skipping(const script::ScriptContext&) const { return false; }
// TODO: the input counters are read by the key wait, which arrives with it.
void Interaction::resynchroniseInput(script::ScriptContext&) {}

}  // namespace qeli::interaction
