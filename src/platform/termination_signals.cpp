/*
 * Turns SIGINT and SIGTERM into a call on a watcher thread. The handler only writes a byte into a
 * pipe whose write end sits in a global. The watcher reads bytes and runs the callback for the
 * first signal. The destructor restores the default handlers, clears the global and sends a stop
 * byte before joining.
 */
#include "platform/termination_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qeli::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
constexpr char kSignalled = 's';
constexpr char kStopWatching = 'q';

// A signal handler reaches nothing but globals: the pipe of the one living object, or -1.
std::atomic<int> g_writeEnd{-1};
std::atomic<bool> g_requested{false};

extern "C" void onTerminationSignal(int) {
    // The interrupted code may be reading errno, which write can change.
    int saved = errno;
    if (int fd = g_writeEnd.load(); fd >= 0) (void)!::write(fd, &kSignalled, 1);
    errno = saved;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls in other threads resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

bool terminationRequested() { return g_requested; }

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {
    g_requested = false;
    if (::pipe2(m_pipe, O_CLOEXEC) != 0) return;
    g_writeEnd = m_pipe[1];
    m_watcher = std::thread([this] { watch(); });
    setHandlers(onTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    if (m_pipe[0] < 0) return;
    setHandlers(SIG_DFL);
    g_writeEnd = -1;
    (void)!::write(m_pipe[1], &kStopWatching, 1);
    m_watcher.join();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::watch() {
    bool signalled = false;
    for (;;) {
        char byte = 0;
        ssize_t n = ::read(m_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopWatching) return;
        // Further bytes, from signals that arrive before the default handlers are back, are
        // drained without a second call.
        if (signalled) continue;
        signalled = true;
        // The defaults come back before the callback runs, so a second signal ends the process
        // even if the shutdown hangs.
        setHandlers(SIG_DFL);
        m_onSignal();
        g_requested = true;
    }
}

}  // namespace qeli::platform
