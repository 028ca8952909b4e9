/*
 * Checks the headless backend's virtual clock: sleeps and waits move time forward at once by exact
 * amounts, and tickers, one-shot timers and the null audio sink run as virtual time passes their
 * instants. The fixture installs a fresh headless backend before each test, so elapsedMs starts
 * from the same point in each one. Callbacks due at the same instant run in tick order, input then
 * sound then frame, whatever order they were created in. The last test installs its own backend
 * with a time limit and restores the default one at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "support/engine_fixture.h"

namespace qeli::platform {
namespace {

class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override { testing::installHeadlessBackend(); }
};

TEST_F(VirtualTime, SleepAdvancesTheClockExactlyAndTakesNoRealTime) {
    // The clock does not start at zero, so differences of nowMs measure time, not raw values.
    uint32_t start = nowMs();
    EXPECT_NE(start, 0u);
    sleepMs(250);
    // The two sleeps add up to 3,000,000 ms; the exact sum shows that nothing drifts or rounds
    // between steps.
    sleepMs(3'000'000 - 250);
    EXPECT_EQ(nowMs() - start, 3'000'000u);
    EXPECT_EQ(elapsedMs(), 3'000'000u);
}

TEST_F(VirtualTime, TicksDueTogetherRunInputThenSoundThenFrame) {
    std::vector<std::string> order;
    // Created frame, sound, input, the reverse of the order they must run in, so only tick order
    // can explain the result.
    Ticker frame(TickOrder::Frame, 16, [&] { order.push_back("frame@" + std::to_string(elapsedMs())); });
    Ticker sound(TickOrder::Sound, 100, [&] { order.push_back("sound@" + std::to_string(elapsedMs())); });
    Ticker input(TickOrder::Input, 48, [&] { order.push_back("input@" + std::to_string(elapsedMs())); });
    sleepMs(48);
    // At 48 ms both input (48) and frame (3 × 16) are due, and input runs first; sound's first
    // instant is 100, so it has not run yet.
    EXPECT_EQ(order, (std::vector<std::string>{"frame@16", "frame@32", "input@48", "frame@48"}));
    order.clear();
    // 400 is 4 × 100 and 25 × 16 but not a multiple of 48, so the last two callbacks at 400 are
    // sound, then frame.
    sleepMs(400 - 48);
    EXPECT_EQ(order[order.size() - 2], "sound@400");
    EXPECT_EQ(order.back(), "frame@400");
}

TEST_F(VirtualTime, EventWaitsEndAtTheTickThatSignalsThem) {
    // As these tests use it, the first flag selects manual reset and the second the initial state,
    // so this event starts unset and a successful wait takes the signal.
    Event event(false, false);
    int ticks = 0;
    Ticker frame(TickOrder::Frame, 16, [&] {
        if (++ticks == 3) event.set();
    });
    // The wait advances virtual time tick by tick and returns true at the third frame tick, 48 ms,
    // well before its 1000 ms timeout.
    EXPECT_TRUE(event.wait(1000));
    EXPECT_EQ(elapsedMs(), 48u);
    // Auto-reset: the wait took the signal.
    EXPECT_FALSE(event.wait(10));
    // A timed-out wait costs its whole timeout in virtual time, 48 + 10 = 58; the next frame tick,
    // at 64, is not reached.
    EXPECT_EQ(elapsedMs(), 58u);
}

TEST_F(VirtualTime, AManualResetEventStaysSet) {
    // Manual reset and initially set: waits with or without a timeout succeed at once and leave
    // the event set.
    Event gate(true, true);
    EXPECT_TRUE(gate.wait());
    EXPECT_TRUE(gate.wait(0));
    gate.reset();
    // After the reset the wait runs out its 5 ms; nothing else is ticking, so elapsed time is
    // exactly 5.
    EXPECT_FALSE(gate.wait(5));
    EXPECT_EQ(elapsedMs(), 5u);
}

TEST_F(VirtualTime, OneShotTimersFireOnceAtTheirInstantInTickOrder) {
    std::vector<std::string> order;
    Ticker frame(TickOrder::Frame, 16, [&] { order.push_back("frame@" + std::to_string(elapsedMs())); });
    auto input = backend().scheduler().startTimer(TickOrder::Input, 32, [&] { order.push_back("input@" + std::to_string(elapsedMs())); });
    auto dropped = backend().scheduler().startTimer(TickOrder::Input, 40, [&] { order.push_back("dropped"); });
    // Resetting the handle before its 40 ms instant cancels that timer, so "dropped" never
    // appears; input's handle is kept to the end.
    dropped.reset();
    sleepMs(50);
    // The input timer due at 32 runs before the frame tick due at the same instant, just as a
    // ticker would.
    EXPECT_EQ(order, (std::vector<std::string>{"frame@16", "input@32", "frame@32", "frame@48"}));
}

// The headless sink pulls what a device would have played, in virtual time, to the frame.
TEST_F(VirtualTime, TheNullAudioSinkPullsAtTheRateOfVirtualTime) {
    size_t samples = 0;
    int pulls = 0;
    // Rate 22,050 with 2 channels gives 44,100 int16_t samples per second of virtual time; start
    // reports whether the format was accepted.
    ASSERT_TRUE(backend().audioSink().start({22'050, 2}, [&](std::span<int16_t> buffer) {
        samples += buffer.size();
        ++pulls;
    }));
    sleepMs(1000);
    EXPECT_EQ(samples, 2u * 22'050u);
    // 100 pulls in one second means one pull every 10 ms, each of 44,100 / 100 = 441 samples.
    EXPECT_EQ(pulls, 100);
    // 1003 ms is short of the next pull at 1010, so no partial buffer is delivered.
    sleepMs(3);
    EXPECT_EQ(samples, 2u * 22'050u) << "nothing before the next pull";
    backend().audioSink().stop();
    sleepMs(1000);
    EXPECT_EQ(samples, 2u * 22'050u) << "stopped";
    // A rate of 0 is refused.
    EXPECT_FALSE(backend().audioSink().start({0, 2}, [](std::span<int16_t>) {}));
}

TEST(VirtualTimeLimit, AWaitNothingCanEndStopsAtTheLimitOnce) {
    int reached = 0;
    HeadlessOptions options;
    options.timeLimitMs = 5000;
    options.onTimeLimit = [&] { ++reached; };
    installBackend(makeHeadlessBackend(options));
    // Manual reset, starts unset and is never set: an untimed wait on it can only end at the
    // limit.
    Event never(true, false);
    // The wait returns false once virtual time reaches the 5000 ms limit, and onTimeLimit runs.
    EXPECT_FALSE(never.wait());
    EXPECT_EQ(elapsedMs(), 5000u);
    // Past the limit, waits fail and sleeps return without moving time or calling onTimeLimit
    // again, so reached stays 1.
    EXPECT_FALSE(never.wait());
    sleepMs(100);
    EXPECT_EQ(elapsedMs(), 5000u);
    EXPECT_EQ(reached, 1);
    // Not a fixture test, so the default headless backend has to be put back by hand for the tests
    // that follow.
    testing::installHeadlessBackend();
}

}  // namespace
}  // namespace qeli::platform
