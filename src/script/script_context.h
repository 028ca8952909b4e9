// The interpreter context: the call stack of loaded scripts, the Flag and String tables, the gate, the
// run-control flags and the services the handlers reach. One per engine, used by the game thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "script/command_table.h"
#include "script/random_generator.h"
#include "script/run_control.h"
#include "script/script_record.h"
#include "script/services.h"

namespace qeli::files {
struct EngineSettings;
class GameFiles;
}
namespace qeli::saved {
struct Preferences;
struct SystemData;
class ReadTextRecord;
}  // namespace qeli::saved

namespace qeli::script {

inline constexpr int kFlagCount = 65'536;
inline constexpr int kStringCount = 65'536;
inline constexpr int kTimerCount = 16;

struct ScriptContext {
    ScriptContext(const CommandTable& commands, files::GameFiles& files, files::EngineSettings& settings,
                  saved::Preferences& preferences, saved::SystemData& system, saved::ReadTextRecord& readText);

    const CommandTable& commands;
    // The game's files: scripts are read through it.
    files::GameFiles& files;
    // default.ini's settings; the cursor commands change theirs.
    files::EngineSettings& settings;
    saved::Preferences& preferences;
    saved::SystemData& system;
    saved::ReadTextRecord& readText;
    // Wakes the game thread's wait; declared before the run control, which signals it.
    WakeSignal wake;
    RunControl run{wake};
    Services services;

    // The call stack, bottom first.
    std::vector<std::unique_ptr<ScriptRecord>> stack;

    std::vector<int32_t> flags = std::vector<int32_t>(kFlagCount, 0);
    std::vector<std::optional<std::string>> strings = std::vector<std::optional<std::string>>(kStringCount);
    std::optional<std::string> tempGlobalString;
    std::optional<std::string> generalString;

    // Closed by the main thread while it saves from the menu; passed before every command.
    platform::Event gate{true, true};
    std::atomic<uint8_t> interruptRunning{0};
    // The read flag of the command being executed, as it was before the command ran.
    uint8_t alreadyRead = 0;
    // The guard against headless scripts that never wait (runaway_guard.h).
    uint32_t commandsSinceRunawayCheck = 0;
    uint64_t timeAtRunawayCheck = 0;
    int idleRunawayChecks = 0;

    // How often each command without an implementation was reached, by table row.
    std::array<uint64_t, kCommandCount> unhandledCommands{};

    // Behind `Random`; seeded from the millisecond clock when the game thread starts.
    RandomGenerator random;
    // Millisecond clock values of `TimerStart`, 0 = not started. They survive restarts.
    std::array<uint32_t, kTimerCount> timers{};
    // The player's reaction time measured by the TTE waits; `TTE` reads and clears it.
    uint32_t tteValue = 0;
    // Where the running sub-menu script was opened from: 0 a key wait, 1 a choice.
    int32_t subMenuOrigin = 0;

    // Pushes an empty record that takes the caller's skip level and sub-menu settings.
    ScriptRecord& push();
    // Unlinks and releases a record wherever it sits in the stack.
    void pop(const ScriptRecord* record);
    void popAll();
    ScriptRecord* top() { return stack.empty() ? nullptr : stack.back().get(); }
    const ScriptRecord* top() const { return stack.empty() ? nullptr : stack.back().get(); }
    ScriptRecord* bottom() { return stack.empty() ? nullptr : stack.front().get(); }

    // The reading modes' rules, when the engine has them (a script engine on its own skips nothing).
    bool skipping() const { return services.reading && services.reading->skipping(*this); }
    void resynchroniseInput() {
        if (services.reading) services.reading->resynchroniseInput(*this);
    }
};

}  // namespace qeli::script
