#include "interaction/interaction.h"

#include "interaction/key_wait.h"
#include "sound/sound_play.h"
#include "script/script_context.h"
#include "script/wait.h"

namespace qeli::interaction {

// TODO: before each command, input counted since the last resynchronisation switching the modes off,
// and the mode icons brought in line, once the icons exist.
void Interaction::beforeCommand(script::ScriptContext& context) { sound::silenceGroup3WhileSkipping(context); }

bool Interaction::keyInSkipHeld() const {
    return keys.keyInSkip.any([&](int32_t key) {
        return key > 0 && key < 256 && input.keyDown[size_t(key)].load(std::memory_order_relaxed);
    });
}

// Called for every character of text output: a handful of comparisons and the held KeyInSkip keys.
bool Interaction::skipping(const script::ScriptContext& context) const {
    const script::ScriptRecord* record = context.top();
    if (!record || record->skipLevel == 0) return false;
    if (modes.skip || (modes.alreadySkip && context.alreadyRead)) return true;
    // The player clicked or pressed Decide since the last resynchronisation.
    if (input.decidePresses != synchronised.decidePresses || input.leftPresses != synchronised.leftPresses)
        return true;
    return keyInSkipHeld() || modes.skipNoDraw;
}

void Interaction::resynchroniseInput(script::ScriptContext&) {
    synchronised.decidePresses = input.decidePresses.load();
    synchronised.leftPresses = input.leftPresses.load();
    synchronised.rightPresses = input.rightPresses.load();
}

void Interaction::resynchroniseWithWindowErase(script::ScriptContext& context) {
    resynchroniseInput(context);
    synchronised.windowErasePresses = input.windowErasePresses.load();
}

void Interaction::waitForPlayer(script::ScriptContext& context, script::PlayerWait kind) {
    if (kind == script::PlayerWait::PageTurn) return interaction::keyWait(context, *this);
    // Hidden windows wait for a click, Decide, a right click or a WindowErase key whatever the reading mode,
    // and are not saved meanwhile.
    resynchroniseInput(context);
    const uint32_t decide = input.decidePresses, left = input.leftPresses, right = input.rightPresses;
    const uint32_t erase = input.windowErasePresses;
    auto rule = script::WaitRule::until([&] {
        return input.decidePresses != decide || input.leftPresses != left || input.rightPresses != right ||
               input.windowErasePresses != erase;
    });
    rule.endOnSkipping = false;
    const uint8_t saveEnable = modes.saveEnable;
    modes.saveEnable = 0;
    script::waitFor(context, rule);
    modes.saveEnable = saveEnable;
    resynchroniseInput(context);
}

}  // namespace qeli::interaction
