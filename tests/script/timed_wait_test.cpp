// Wait and the timers in virtual time: how long they take, and what ends them early.
#include <gtest/gtest.h>

#include <functional>

#include "platform/clock.h"
#include "script/services.h"
#include "script/wait.h"
#include "support/engine_fixture.h"
#include "support/scripted_skipping.h"
#include "support/script_runner.h"

namespace qeli::testing {
namespace {

class TimedWaitTest : public EngineTest {
protected:
    TimedWaitTest() { bindScriptCommands(table); }
};

TEST_F(TimedWaitTest, WaitAndTimersTakeExactlyTheirTime) {
    runScriptText(*context,
                  "Wait(0) Wait(-5) Flag[1] = TimerGet(2)\n"
                  "TimerStart(2) Wait(300) Flag[2] = TimerGet(2)\n"
                  "TimerWait(2, 500) Flag[3] = TimerGet(2)\n"
                  "TimerWait(3, 1000) TimerWait(2) Flag[4] = TimerGet(16) TimerStart(16)\n");
    EXPECT_EQ(context->flags[1], 0);
    EXPECT_EQ(context->flags[2], 300);
    EXPECT_EQ(context->flags[3], 500);
    EXPECT_EQ(context->flags[4], 0);
    EXPECT_EQ(platform::elapsedMs(), 500u);  // an unstarted timer and a missing time wait not at all
}

TEST_F(TimedWaitTest, WaitsEndEarlyWhenSkippingOrInterrupted) {
    ScriptedSkipping rules;
    context->services.reading = &rules;
    auto waitMs = [&](uint32_t start, uint32_t ms) {
        return script::waitFor(*context, script::WaitRule::forTime(start, ms));
    };
    const uint32_t start = platform::nowMs();
    rules.skip = [] { return true; };
    EXPECT_EQ(waitMs(start, 250), script::WaitEnd::Skipped);
    EXPECT_EQ(platform::nowMs(), start);

    // Skipping that starts during the wait, with no one signalling it, is seen within 100 ms.
    rules.skip = [start] { return platform::nowMs() - start >= 150; };
    EXPECT_EQ(waitMs(start, 1000), script::WaitEnd::Skipped);
    EXPECT_EQ(platform::nowMs() - start, 200u);

    rules.skip = [] { return false; };
    context->run.quit = 1;
    EXPECT_EQ(waitMs(platform::nowMs(), 1000), script::WaitEnd::Interrupted);
    EXPECT_EQ(platform::nowMs() - start, 200u);
}

// What wakes the wait ends it at that instant, not at its next look: a request from another part of
// the engine, or whatever a wait is for.
TEST_F(TimedWaitTest, TheWaitWakesWhenSignalled) {
    const uint32_t start = platform::nowMs();
    platform::Ticker restartAt130(platform::TickOrder::Input, 130, [this] { context->run.requestRestart(); });
    EXPECT_EQ(script::waitFor(*context, script::WaitRule::forTime(start, 1000)), script::WaitEnd::Interrupted);
    EXPECT_EQ(platform::nowMs() - start, 130u);

    context->run.restart = 0;
    bool clicked = false;
    platform::Ticker clickAt70(platform::TickOrder::Input, 70, [this, &clicked] {
        clicked = true;
        context->wake.wake();
    });
    EXPECT_EQ(script::waitFor(*context, script::WaitRule::until([&] { return clicked; })), script::WaitEnd::Done);
    EXPECT_EQ(platform::nowMs() - start, 200u);
}

}  // namespace
}  // namespace qeli::testing
