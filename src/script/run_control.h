// The flags that stop, restart or redirect the game thread: set by menus, window messages and
// commands on any thread, read by the interpreter between commands and by every wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "script/wait.h"

namespace qeli::script {

// How a run ended, as the dump reports it.
enum class EndReason { Finished, Exit, Quit, TimeLimit, Error };

struct RunControl {
    // The flags are read by every wait; the requests below also wake the game thread's wait.
    explicit RunControl(WakeSignal& wake) : m_wake(wake) {}

    std::atomic<uint8_t> quit{0};
    std::atomic<uint8_t> restart{0};
    std::atomic<uint8_t> scriptExit{0};
    std::atomic<int32_t> loadRequest{0};
    std::atomic<int32_t> loadSlot{0};
    // Set by Restart on the game thread, taken by the game main at its next cycle.
    std::optional<std::string> restartScriptName;
    // Headless runs only (with a window the player can always close the game): after this many
    // checks of a million commands each without virtual time moving, the run ends (0: never).
    int runawayChecks = 0;

    // The first reason recorded wins.
    void recordEnd(EndReason reason) {
        int expected = -1;
        m_endReason.compare_exchange_strong(expected, static_cast<int>(reason));
    }
    // A run that cannot go on: "<file>: <reason>", kept for the exit line and the dump.
    void recordError(std::string what) {
        int expected = -1;
        if (m_endReason.compare_exchange_strong(expected, static_cast<int>(EndReason::Error)))
            m_endError = std::move(what);
    }
    const std::string& endError() const { return m_endError; }
    EndReason ended() const {
        int r = m_endReason.load();
        return r < 0 ? EndReason::Finished : static_cast<EndReason>(r);
    }
    // Ends the game thread's run from any thread: the reason is recorded and every wait ends.
    void stop(EndReason reason) {
        recordEnd(reason);
        endScripts();
    }
    void endScripts() { set(scriptExit); }
    void requestQuit() { set(quit); }
    void requestRestart() { set(restart); }
    void requestLoad(int32_t slot) {
        loadSlot = slot;
        loadRequest = 1;
        m_wake.wake();
    }

    // True when a wait must end: the run is being stopped, restarted or a game is being loaded.
    bool interrupted() const {
        return quit.load(std::memory_order_relaxed) || restart.load(std::memory_order_relaxed) ||
               scriptExit.load(std::memory_order_relaxed) || loadRequest.load(std::memory_order_relaxed);
    }

private:
    void set(std::atomic<uint8_t>& flag) {
        flag = 1;
        m_wake.wake();
    }

    WakeSignal& m_wake;
    std::atomic<int> m_endReason{-1};
    std::string m_endError;
};

}  // namespace qeli::script
