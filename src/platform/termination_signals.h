// SIGINT and SIGTERM as requests to the engine: while an object of this class lives, either signal
// queues its call for the main thread, which ends the game as it sees fit. The handler only writes a
// byte into a pipe; a thread of this object reads it. After the first signal the signals are the
// system's again, so a second one ends a shutdown that hangs.
#pragma once

#include <functional>
#include <thread>

namespace qeli::platform {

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
