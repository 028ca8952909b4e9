#include "interaction/interaction.h"

#include "script/script_context.h"
#include "script/wait.h"

namespace qeli::interaction {

// TODO: the reading modes' own rules (a click ending skip mode, auto mode) arrive with the key wait.
void Interaction::beforeCommand(script::ScriptContext&) {}

// TODO: held KeyInSkip keys and skip-no-draw count too once the key wait brings them.
bool Interaction::skipping(const script::ScriptContext& context) const {
    const script::ScriptRecord* record = context.top();
    if (!record || record->skipLevel == 0) return false;
    if (modes.skip || (modes.alreadySkip && context.alreadyRead)) return true;
    // The player clicked or pressed Decide since the last resynchronisation.
    return input.decidePresses != synchronised.decidePresses || input.leftPresses != synchronised.leftPresses;
}

void Interaction::resynchroniseInput(script::ScriptContext&) {
    synchronised.decidePresses = input.decidePresses.load();
    synchronised.leftPresses = input.leftPresses.load();
    synchronised.rightPresses = input.rightPresses.load();
}

// TODO: the key wait's selector (areas, icons, modes) replaces this plain wait for the player.
void Interaction::waitForPlayer(script::ScriptContext& context, script::PlayerWait kind) {
    // The click that hurried the text on does not also turn the page.
    resynchroniseInput(context);
    const bool pageTurn = kind == script::PlayerWait::PageTurn;
    if (pageTurn && skipping(context)) return;
    uint32_t decide = input.decidePresses, left = input.leftPresses, right = input.rightPresses;
    uint32_t erase = input.windowErasePresses;
    auto rule = script::WaitRule::until([&] {
        if (input.decidePresses != decide || input.leftPresses != left) return true;
        return !pageTurn && (input.rightPresses != right || input.windowErasePresses != erase);
    });
    // Hidden windows wait for the player whatever the reading mode, and are not saved meanwhile.
    rule.endOnSkipping = pageTurn;
    const uint8_t saveEnable = modes.saveEnable;
    if (!pageTurn) modes.saveEnable = 0;
    script::waitFor(context, rule);
    if (!pageTurn) modes.saveEnable = saveEnable;
    resynchroniseInput(context);
}

}  // namespace qeli::interaction
