// The player's side of the engine as the waits see it: what the game window counts (presses of the
// system keys, clicks, the wheel), the system key tables it counts them by, and the reading modes
// (skip, already-read skip, auto) with the rules the interpreter consults before each command.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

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
    // Main thread only: a held key counts once until it is released.
    bool decideMark = false;
    bool windowEraseMark = false;
};

// System key tables (Windows virtual-key codes) the game window counts presses of.
struct SystemKeys {
    std::vector<int32_t> decide{13};
    std::vector<int32_t> windowErase{32};
    std::vector<int32_t> skip;
};

// Reading modes and what the game allows, as the game window's menu shows and changes them.
struct PlayModes {
    std::atomic<uint8_t> skip{0};
    std::atomic<uint8_t> alreadySkip{0};
    std::atomic<uint8_t> autoMode{0};
    std::atomic<uint8_t> saveEnable{0};
    std::atomic<uint8_t> loadEnable{0};
};

// The counts as the last resynchronisation saw them: input since differs from them.
struct SynchronisedCounts {
    std::atomic<uint32_t> decidePresses{0};
    std::atomic<uint32_t> leftPresses{0};
    std::atomic<uint32_t> rightPresses{0};
};

class Interaction final : public script::ReadingRules {
public:
    void beforeCommand(script::ScriptContext& context) override;
    bool skipping(const script::ScriptContext& context) const override;
    void resynchroniseInput(script::ScriptContext& context) override;
    void waitForPlayer(script::ScriptContext& context, script::PlayerWait kind) override;
    int32_t wheelTotal() const override { return input.wheelTotal; }
    void countDecidePress() override { ++input.decidePresses; }

    InputCounters input;
    SystemKeys keys;
    PlayModes modes;
    SynchronisedCounts synchronised;
};

}  // namespace qeli::interaction
