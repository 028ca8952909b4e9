// The main thread's call queue and loop. Synchronous calls block the caller until the main thread has
// run them; the main thread itself only ever waits for new work or backend events.
#include "platform/main_thread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace qeli::platform {

namespace {

struct MainThreadState {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void()>> queue;
    std::thread::id id;
    bool quit = false;
    int exitCode = 0;
};

MainThreadState& state() {
    static MainThreadState s;
    return s;
}

}  // namespace

void setMainThread() {
    std::lock_guard lock(state().mutex);
    state().id = std::this_thread::get_id();
    state().quit = false;
    state().exitCode = 0;
}

bool onMainThread() { return std::this_thread::get_id() == state().id; }

// A synchronous call as both threads see it. The caller stops waiting when the loop quits; a call
// still queued then is never run, because it refers to the caller's frame, which is gone by then.
struct SynchronousCall {
    enum class Stage { Queued, Running, Done, Abandoned };
    Stage stage = Stage::Queued;
    intptr_t result = 0;
};

intptr_t runOnMainThread(const std::function<intptr_t()>& fn) {
    if (onMainThread()) return fn();
    using Stage = SynchronousCall::Stage;
    {
        // After the loop has ended nobody would run the call: the caller gets 0 instead of hanging.
        std::lock_guard lock(state().mutex);
        if (state().quit) return 0;
    }
    auto call = std::make_shared<SynchronousCall>();
    postToMainThread([call, &fn] {
        {
            std::lock_guard lock(state().mutex);
            if (call->stage == Stage::Abandoned) return;
            call->stage = Stage::Running;
        }
        intptr_t result = fn();
        std::lock_guard lock(state().mutex);
        call->result = result;
        call->stage = Stage::Done;
        state().done.notify_all();
    });
    std::unique_lock lock(state().mutex);
    // A call the main thread has begun is waited for even when the loop quits meanwhile.
    state().done.wait(lock, [&] { return call->stage == Stage::Done || (state().quit && call->stage == Stage::Queued); });
    if (call->stage != Stage::Done) {
        call->stage = Stage::Abandoned;
        return 0;
    }
    return call->result;
}

void postToMainThread(std::function<void()> fn) {
    {
        std::lock_guard lock(state().mutex);
        state().queue.push_back(std::move(fn));
    }
    state().done.notify_all();
    backend().wakeMainThread();
}

void runQueuedMainThreadCalls() {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(state().mutex);
            if (state().queue.empty()) return;
            fn = std::move(state().queue.front());
            state().queue.pop_front();
        }
        fn();
    }
}

bool mainThreadHasWork() {
    std::lock_guard lock(state().mutex);
    return !state().queue.empty() || state().quit;
}

void waitForMainThreadWork() {
    std::unique_lock lock(state().mutex);
    state().done.wait(lock, [] { return !state().queue.empty() || state().quit; });
}

int runMainLoop() {
    for (;;) {
        runQueuedMainThreadCalls();
        {
            std::lock_guard lock(state().mutex);
            if (state().quit) return state().exitCode;
        }
        backend().waitForMainThreadEvents();
    }
}

void quitMainLoop(int exitCode) {
    {
        std::lock_guard lock(state().mutex);
        state().quit = true;
        state().exitCode = exitCode;
    }
    state().done.notify_all();
    if (hasBackend()) backend().wakeMainThread();
}

}  // namespace qeli::platform
