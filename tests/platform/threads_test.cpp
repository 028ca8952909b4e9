/*
 * Tests of the headless backend's thread support. Calls from worker threads are run by the main
 * loop in the order they were made, and each hands its result back to its waiting caller. Once the
 * loop quits, queued or later calls return 0 without running. ThreadObject can be started, stopped
 * and restarted, and its stop gives up on a thread that does not end. Message boxes without a
 * display are answered by policy or by a queued answer, and each one is recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/main_thread.h"
#include "platform/main_thread_internal.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "support/engine_fixture.h"

namespace qeli::platform {
namespace {

// Each test starts on a fresh headless backend, so main-thread calls and boxes need no display.
class Threads : public ::testing::Test {
protected:
    void SetUp() override { testing::installHeadlessBackend(); }
};

TEST_F(Threads, CallsFromOtherThreadsRunOnTheMainThreadInOrder) {
    std::vector<int> ran;
    // The worker makes its three calls one after another and waits for each result, so ran follows
    // their order; a negative entry would mean a call ran off the main thread.
    ThreadObject worker([&](ThreadObject&) {
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(runOnMainThread([&, i] {
                          ran.push_back(onMainThread() ? i : -i);
                          return intptr_t{i * 10};
                      }),
                      i * 10);
        // Posting does not wait, so the worker can end while the main loop runs this call, which
        // makes runMainLoop return 7.
        postToMainThread([] { quitMainLoop(7); });
    });
    ASSERT_TRUE(worker.start());
    EXPECT_EQ(runMainLoop(), 7);
    EXPECT_TRUE(worker.stop());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // Once the loop has ended, a call does not wait for it.
    ThreadObject late([](ThreadObject&) { EXPECT_EQ(runOnMainThread([] { return intptr_t{5}; }), 0); });
    late.start();
    EXPECT_TRUE(late.stop());
    setMainThread();
}

TEST_F(Threads, ACallLeftQueuedWhenTheLoopQuitsIsNeverRun) {
    std::atomic<int> runs = 0;
    std::atomic<bool> answered = false;
    ThreadObject caller([&](ThreadObject&) {
        EXPECT_EQ(runOnMainThread([&] { return intptr_t{++runs}; }), 0);
        answered = true;
    });
    ASSERT_TRUE(caller.start());
    while (!mainThreadHasWork()) std::this_thread::yield();
    // The caller's call is still queued here; quitting drops it, so the caller gets 0 back and the
    // call's body never runs.
    quitMainLoop(0);
    EXPECT_TRUE(caller.stop());
    EXPECT_TRUE(answered);
    // What the main thread runs after the loop (shutdown's own calls) must not include it: its
    // caller, and everything the call refers to, is gone.
    runQueuedMainThreadCalls();
    EXPECT_EQ(runs, 0);
    setMainThread();
}

TEST_F(Threads, StopSetsTheFlagAndWaitsForTheThread) {
    std::atomic<bool> sawStop{false};
    ThreadObject t([&](ThreadObject& self) {
        while (!self.stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = true;
    });
    EXPECT_TRUE(t.start());
    // A second start while the thread is running is refused.
    EXPECT_FALSE(t.start());
    EXPECT_TRUE(t.running());
    EXPECT_TRUE(t.stop());
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(t.running());
    EXPECT_TRUE(t.start());  // a stopped thread object can start again
    EXPECT_TRUE(t.stop());
}

TEST_F(Threads, StopGivesUpOnAThreadThatDoesNotEnd) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    ThreadObject t([release](ThreadObject&) {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    t.start();
    // The body ignores stopRequested, so stop returns false and the thread keeps running.
    EXPECT_FALSE(t.stop());
    // The thread was left running; let it end before its object goes away.
    *release = true;
    while (t.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(Threads, HeadlessBoxesAreAnsweredByPolicyAndRecorded) {
    struct Case {
        BoxButtons buttons;
        std::optional<BoxAnswer> queued;
        BoxAnswer expected;
    };
    // With no queued answer, OkCancel, YesNo and RetryCancel give their refusing answer and
    // AbortRetryIgnore gives Ignore.
    const Case cases[] = {
        {BoxButtons::Ok, std::nullopt, BoxAnswer::Ok},
        {BoxButtons::OkCancel, std::nullopt, BoxAnswer::Cancel},
        {BoxButtons::YesNo, std::nullopt, BoxAnswer::No},
        {BoxButtons::RetryCancel, std::nullopt, BoxAnswer::Cancel},
        {BoxButtons::AbortRetryIgnore, std::nullopt, BoxAnswer::Ignore},
        {BoxButtons::RetryCancel, BoxAnswer::Retry, BoxAnswer::Retry},
        {BoxButtons::Ok, BoxAnswer::Retry, BoxAnswer::Ok},  // an answer the box does not offer is not given
    };
    for (const Case& c : cases) {
        // The record is cleared for each case, so exactly one box is expected in it.
        clearShownMessageBoxes();
        if (c.queued) queueMessageBoxAnswer(*c.queued);
        EXPECT_EQ(showMessageBox("caption", "text", c.buttons, BoxIcon::Warning), c.expected);
        ASSERT_EQ(shownMessageBoxes().size(), 1u);
        EXPECT_EQ(shownMessageBoxes()[0].answer, c.expected);
    }
}

}  // namespace
}  // namespace qeli::platform
