// The player's side of the engine as the waits see it: what the game window counts (presses of the
// system keys, clicks, the wheel), the system key tables it counts them by, and the reading modes
// (skip, already-read skip, auto) with the rules the interpreter consults before each command.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "interaction/history.h"
#include "interaction/key_table.h"
#include "script/script_context.h"
#include "script/services.h"

namespace qeli::interaction {

// Counted on the main thread for the waits of the game thread.
struct InputCounters {
    std::atomic<uint32_t> decidePresses{0};
    std::atomic<uint32_t> windowErasePresses{0};
    std::atomic<uint32_t> leftPresses{0};
    std::atomic<uint32_t> rightPresses{0};
    std::atomic<uint32_t> middlePresses{0};
    std::atomic<bool> leftDown{false};
    std::atomic<bool> rightDown{false};
    std::atomic<bool> middleDown{false};
    std::atomic<int32_t> wheelTotal{0};
    // Wheel messages turning backward (toward the player), which advance a key wait.
    std::atomic<uint32_t> wheelBackwardTurns{0};
    // The window's abort notices (a mode switched from a key or the menu): each ends a running wait.
    std::atomic<uint32_t> abortNotices{0};
    // The menu's request to hide the text windows (MSG_HIDE_TEXT_WINDOW).
    std::atomic<uint32_t> hideTextWindowRequests{0};
    // Which keys (virtual-key codes) are held now, for the keys that act while held (KeyInSkip).
    std::array<std::atomic<bool>, 256> keyDown{};
    // Main thread only: a held key counts once until it is released.
    bool decideMark = false;
    bool windowEraseMark = false;
};

// The system key tables (Windows virtual-key codes, at most 16 each) with their start-up keys.
struct SystemKeys {
    KeyTable keyInSkip{17};
    KeyTable skip;
    KeyTable decide{13};
    KeyTable windowErase{32};
    KeyTable autoMode;
    KeyTable historyMode{37, 33};
    KeyTable selectPrev{38};
    KeyTable selectNext{40};
};

// Reading modes and what the game allows, as the game window's menu shows and changes them.
struct PlayModes {
    std::atomic<uint8_t> skip{0};
    std::atomic<uint8_t> alreadySkip{0};
    std::atomic<uint8_t> autoMode{0};
    std::atomic<uint8_t> saveEnable{0};
    std::atomic<uint8_t> loadEnable{0};
    // Forces skipping, still within the script's skip level.
    std::atomic<uint8_t> skipNoDraw{0};
    // Switching one mode on through a key-wait button switches the other two off.
    std::atomic<uint8_t> exclusive{0};
    // A click during a key wait ends the mode.
    std::atomic<uint8_t> skipCancelByClick{1};
    std::atomic<uint8_t> autoCancelByClick{1};
    std::atomic<uint8_t> alreadySkipCancelByClick{1};
};

// What the key wait offers and shows; the function mask's bits name the system buttons.
struct KeyWaitSettings {
    int32_t functionMask = 0x7FF;
    // Layers shown, and hidden, only while a key wait runs (at most 16 each).
    std::vector<int32_t> showList;
    std::vector<int32_t> hideList;
};

// The counts as the last resynchronisation saw them: input since differs from them.
struct SynchronisedCounts {
    std::atomic<uint32_t> decidePresses{0};
    std::atomic<uint32_t> leftPresses{0};
    std::atomic<uint32_t> rightPresses{0};
    std::atomic<uint32_t> windowErasePresses{0};
};

class Interaction final : public script::ReadingRules {
public:
    void beforeCommand(script::ScriptContext& context) override;
    bool skipping(const script::ScriptContext& context) const override;
    void resynchroniseInput(script::ScriptContext& context) override;
    void waitForPlayer(script::ScriptContext& context, script::PlayerWait kind) override;
    int32_t wheelTotal() const override { return input.wheelTotal; }
    void countDecidePress() override { ++input.decidePresses; }

    // The skip commands also forget the WindowErase presses.
    void resynchroniseWithWindowErase(script::ScriptContext& context);
    // A KeyInSkip key is held now.
    bool keyInSkipHeld() const;

    InputCounters input;
    SystemKeys keys;
    PlayModes modes;
    SynchronisedCounts synchronised;
    KeyWaitSettings keyWait;
    History history;
    // `--autoplay`: every key wait gets a Decide press this long after it starts waiting.
    std::optional<uint32_t> autoplayDelayMs;
};

// The engine's interaction subsystem, as a command handler reaches it.
inline Interaction& interactionOf(script::ScriptContext& context) { return *context.services.interaction; }

}  // namespace qeli::interaction
