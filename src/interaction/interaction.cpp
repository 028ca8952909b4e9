#include "interaction/interaction.h"

#include "files/engine_settings.h"
#include "interaction/key_wait.h"
#include "interaction/selector.h"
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
    waitWhileWindowsHidden(context);
}

// Hidden windows wait for a click, Decide, a right click or a WindowErase key whatever the reading
// mode, and are not saved meanwhile; the popup menu may be taken away for the pause.
void Interaction::waitWhileWindowsHidden(script::ScriptContext& context) {
    Selector selector(context);
    selector.setRectangle(selector.addArea(0), {0, 0, context.settings.baseWidth, context.settings.baseHeight});
    selector.setKeyList(selector.addArea(1), keys.windowErase.codes(), false);
    selector.setButton(selector.addArea(2), area_button::kRight);
    const uint8_t saveEnable = modes.saveEnable;
    modes.saveEnable = 0;
    script::GameWindowHost* window = context.services.window;
    const bool takeMenu = window && context.settings.popmenuDisableViewMode && !clickAreas.popupMenuTaken;
    if (takeMenu) window->takePopupMenu(true);
    selector.wait(std::nullopt);
    if (takeMenu) window->takePopupMenu(false);
    modes.saveEnable = saveEnable;
    resynchroniseInput(context);
}

}  // namespace qeli::interaction
