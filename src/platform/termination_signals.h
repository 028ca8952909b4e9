// SIGINT and SIGTERM as requests to the engine: while an object of this class lives, the first of
// them runs its call, on a thread of the object's own (never in the handler, which only writes a byte
// into a pipe); the call posts to the main thread what must run there. After the first signal the
// signals are the system's again, so a second one ends a shutdown that hangs.
#pragma once

#include <functional>
#include <thread>

namespace qeli::platform {

// True from the first signal on: a box the player is asked meanwhile gives up at once, so that the
// engine's quit can run.
bool terminationRequested();

class TerminationSignals {
public:
    // One at a time.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void watch();

    std::function<void()> m_onSignal;
    int m_pipe[2] = {-1, -1};
    std::thread m_watcher;
};

}  // namespace qeli::platform
