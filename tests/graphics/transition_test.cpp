// Transitions in virtual time over a small frame: how long they take and what they show, the effect
// level and the switch that turns them off, interruption, the forced transition after a load, and
// the pacing of late steps.
#include <gtest/gtest.h>

#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "graphics/transition.h"
#include "graphics/transition_pacing.h"
#include "graphics/transition_routines.h"
#include "platform/clock.h"
#include "support/command_params.h"
#include "support/engine_fixture.h"

namespace qeli::graphics {
namespace {

using script::Param;

// Wraps an integer as a script parameter.
Param integer(int32_t value) { return testing::integerParam(value); }

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

uint32_t oldColour(int32_t x, int32_t y) { return uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 200; }
uint32_t newColour(int32_t x, int32_t y) { return uint32_t(255 - x * 4) << 16 | 100u << 8 | uint32_t(y * 5); }

// Puts a renderer on a 64 x 48 frame, binds the transition and draw-state commands, and records
// each presented frame and its changed rectangle, so tests can count steps and check what was last
// shown.
class TransitionTest : public testing::EngineTest {
protected:
    TransitionTest() {
        EXPECT_TRUE(table.bind(transitionCommandRows()).empty());
        EXPECT_TRUE(table.bind(drawStateCommandRows()).empty());
        context->services.renderer = &renderer;
        renderer.wakeOnFrame(context->wake);
        renderer.setFrameSize(kWidth, kHeight);
        set = &renderer.newLayerSet();
        renderer.attach({[this](const Surface& frame, const Rect& changed) {
            presented.push_back(changed);
            lastShown = frame;
        }});
        renderer.start();
        oldShownNewComposed();
    }
    // Stopped here because the presenter callback captures this fixture.
    ~TransitionTest() override { renderer.stop(); }

    // As a script does before a transition: the old picture on screen, drawing stopped, the layers
    // changed to the new one.
    void oldShownNewComposed() {
        renderer.startDrawing();
        picture(oldColour);
        // The old picture is drawn now and drawing then stops, so the layers can change to the new
        // picture without it being shown.
        renderer.drawNow();
        renderer.stopDrawing();
        picture(newColour);
        // Cleared so that a test counts only the presentations of the transition that follows.
        presented.clear();
    }

    // Layer 1 shows the colours of `colour`.
    void picture(uint32_t (*colour)(int32_t, int32_t)) {
        // Layers change only under the renderer's lock.
        LayerLock lock(renderer.lock());
        Layer& layer = set->create(1);
        layer.graphic.create(kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) layer.graphic.setPixel(x, y, colour(x, y));
        layer.visible = true;
        set->invalidateAll();
    }

    std::optional<script::CommandResult> run(const char* name, std::vector<Param> params) {
        const script::CommandRow& row = table.row(table.find(name));
        const auto count = static_cast<int32_t>(params.size());
        // An argument count the command does not accept returns its refusal instead of running the
        // handler.
        return row.forms.accepts(count) ? row.handler(*context, count, params.data()) : row.forms.refusal();
    }
    // Virtual milliseconds the command took.
    uint64_t timed(const char* name, std::vector<Param> params) {
        // elapsedMs is the virtual clock, so the command's waits count in full but cost no real
        // time.
        const uint64_t start = platform::elapsedMs();
        run(name, std::move(params));
        return platform::elapsedMs() - start;
    }
    bool lastShownIsNew(const Rect& area) const {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if ((lastShown.pixel(x, y) & 0xFFFFFF) != newColour(x, y)) return false;
        return true;
    }

    // Built after the base fixture, which supplies the preferences and files it reads.
    Renderer renderer{preferences.effectLevel, files};
    LayerSet* set = nullptr;
    std::vector<Rect> presented;
    Surface lastShown;
};

TEST_F(TransitionTest, FadeAtEffectLevelZeroTakesFourStepsOfFiftyMilliseconds) {
    preferences.effectLevel = 0;
    EXPECT_EQ(timed("Transition", {integer(2)}), 200u) << "100 ms scaled to 25: 4 steps of 2 x 25 ms";
    EXPECT_EQ(presented.size(), 4u);
    EXPECT_TRUE(lastShownIsNew({0, 0, kWidth, kHeight}));
    EXPECT_FALSE(renderer.drawStopped());
    EXPECT_TRUE(set->isDirty()) << "the whole frame is drawn anew afterwards";
}

TEST_F(TransitionTest, EffectLevelsFromTheScriptsValues) {
    const struct {
        int32_t value, level, script;
    } cases[] = {{-5, -1, -2}, {-1, 0, -1}, {0, 1, 0}, {7, 2, 1}};
    // Values below -1 become level -1 and values above 0 become level 2; TransitionModeGet reports
    // the level minus one.
    for (const auto& c : cases) {
        run("TransitionModeSet", {integer(c.value)});
        EXPECT_EQ(preferences.effectLevel, c.level) << c.value;
        EXPECT_EQ(run("TransitionModeGet", {})->value, c.script) << c.value;
    }
}

TEST_F(TransitionTest, EffectsOffOrTheSkipSwitchCutToTheNewPicture) {
    // Mode -5 turns effects off: the transition takes no time, presents nothing, and drawing
    // resumes.
    run("TransitionMode", {integer(-5)});
    EXPECT_EQ(timed("Transition", {integer(2), integer(100)}), 0u);
    EXPECT_TRUE(presented.empty());
    EXPECT_FALSE(renderer.drawStopped());

    run("TransitionMode", {integer(1)});
    // A skip value of 3 reads back as 1.
    run("TransitionSkip", {integer(3)});
    EXPECT_EQ(run("TransitionSkipGet", {})->value, 1);
    oldShownNewComposed();
    EXPECT_EQ(timed("Transition", {integer(1), integer(100)}), 0u);
    EXPECT_TRUE(presented.empty());
}

TEST_F(TransitionTest, UnknownTypeOnlyRedrawsTheWholeFrame) {
    // Type 33 is no transition: nothing is presented, drawing resumes, and the whole 64 x 48 frame
    // is left dirty.
    EXPECT_EQ(timed("Transition", {integer(33), integer(500)}), 0u);
    EXPECT_TRUE(presented.empty());
    EXPECT_FALSE(renderer.drawStopped());
    EXPECT_EQ(set->dirty().right, kWidth);
    EXPECT_EQ(set->dirty().bottom, kHeight);
    renderer.drawNow();
    EXPECT_TRUE(lastShownIsNew({0, 0, kWidth, kHeight})) << "the frame belongs to the layers again";
}

TEST_F(TransitionTest, BlockDissolveOfAHundredPixelSquareCopiesFourBlocksInShuffledOrder) {
    renderer.setFrameSize(100, 100);
    set = &renderer.newLayerSet();
    // A fresh 100 x 100 set with drawing stopped; type 19 copies blocks of 64 pixels, 2 x 2 of
    // them, with the right and bottom ones cut to 36.
    renderer.stopDrawing();
    presented.clear();
    context->random.seed(7);
    script::RandomGenerator same;
    same.seed(7);
    // Seeding both generators alike gives the block order the command will draw.
    const std::vector<int32_t> order = shuffledBlocks(4, same);
    run("Transition", {integer(19), integer(10)});
    ASSERT_EQ(presented.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        // Block k sits in column k % 2 and row k / 2; block 3 starts at (64, 64) and ends at (100,
        // 100).
        const int32_t left = order[k] % 2 * 64, top = order[k] / 2 * 64;
        EXPECT_EQ(presented[k].left, left);
        EXPECT_EQ(presented[k].top, top);
        EXPECT_EQ(presented[k].right, std::min(left + 64, 100));
        EXPECT_EQ(presented[k].bottom, std::min(top + 64, 100));
    }
}

TEST_F(TransitionTest, EveryRoutineEndsOnTheNewPictureWithinItsClip) {
    const Rect clip{4, 0, 60, 48};
    // Types 1 to 28, each over a fresh old/new pair with 20 ms and the clip 4..60 x 0..48.
    for (int32_t type = 1; type <= 28; ++type) {
        oldShownNewComposed();
        run("Transition", {integer(type), integer(20), integer(clip.left), integer(clip.top), integer(clip.right),
                           integer(clip.bottom)});
        ASSERT_FALSE(presented.empty()) << type;
        EXPECT_TRUE(lastShownIsNew(clip)) << type;
    }
}

TEST_F(TransitionTest, FromWaitTypeTwoTheTimeIsThatOfTheWholeTransition) {
    const struct {
        int32_t waitType, type, time;
        uint64_t tookAtLeast, tookAtMost;
        size_t fewestSteps, mostSteps;
    } cases[] = {
        {2, 3, 640, 640, 640, 8, 8},     // 8 bands of 8 pixels, the last one due at the end
        {2, 1, 160, 160, 160, 16, 16},   // the dissolve's 16 steps
        {2, 23, 100, 100, 100, 10, 10},  // bands of 64 x 10 / 101 + 1 = 7 pixels
        {1, 2, -1, 1000, 1016, 60, 64},  // the fade follows the clock, a frame every 16 ms
    };
    for (const auto& c : cases) {
        // Set before recomposing, so it applies to the transition about to run.
        settings.transitionWaitType = c.waitType;
        oldShownNewComposed();
        const uint64_t took = timed("Transition", {integer(c.type), integer(c.time)});
        EXPECT_GE(took, c.tookAtLeast) << c.type;
        EXPECT_LE(took, c.tookAtMost) << c.type;
        EXPECT_GE(presented.size(), c.fewestSteps) << c.type;
        EXPECT_LE(presented.size(), c.mostSteps) << c.type;
        EXPECT_TRUE(lastShownIsNew({0, 0, kWidth, kHeight})) << c.type;
    }
}

TEST_F(TransitionTest, PushFollowsTheClockAndMovesTheOldPictureOut) {
    // Type 29 over 256 ms follows the clock, one step per 16 ms frame, and ends within one frame
    // of the time.
    const uint64_t took = timed("Transition", {integer(29), integer(256)});
    EXPECT_GE(took, 256u);
    EXPECT_LE(took, 256u + 16u);
    EXPECT_GE(presented.size(), 16u) << "one step a frame";
    // The last step shows the old picture moved left by some offset, the new one beside it.
    const auto offset = static_cast<int32_t>((lastShown.pixel(0, 0) >> 16 & 0xFF) / 4);
    EXPECT_GT(offset, kWidth / 2);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(lastShown.pixel(x, y) & 0xFFFFFF, x + offset < kWidth ? oldColour(x + offset, y) : newColour(x, y))
                << x << "," << y;
}

// Reading rules that start skipping at a virtual time, as a click during the transition would.
class SkippingFrom final : public script::ReadingRules {
public:
    explicit SkippingFrom(uint64_t ms) : m_ms(ms) {}
    void beforeCommand(script::ScriptContext&) override {}
    // Skipping turns on once the virtual clock reaches m_ms; the other hooks do nothing.
    bool skipping(const script::ScriptContext&) const override { return platform::elapsedMs() >= m_ms; }
    void resynchroniseInput(script::ScriptContext&) override {}
    void waitForPlayer(script::ScriptContext&, script::PlayerWait) override {}
    int32_t wheelTotal() const override { return 0; }
    void countDecidePress() override {}

private:
    uint64_t m_ms;
};

TEST_F(TransitionTest, SkippingCutsATransitionShortOrShowsNoneOfIt) {
    // Skipping begins 120 ms into the transition.
    SkippingFrom click(platform::elapsedMs() + 120);
    context->services.reading = &click;
    const uint64_t took = timed("Transition", {integer(1), integer(50)});
    EXPECT_GE(took, 120u) << "16 steps of 50 ms cut in the third, seen by the next frame";
    EXPECT_LE(took, 136u);
    EXPECT_EQ(presented.size(), 3u);
    EXPECT_FALSE(renderer.drawStopped());

    oldShownNewComposed();
    // The clock is already past the click time, so the rule transition is skipped from the start.
    EXPECT_LE(timed("UserTransition", {integer(1), script::Param{}, integer(1000)}), 16u) << "at most a frame";
    EXPECT_FALSE(renderer.drawStopped());
    EXPECT_TRUE(lastShownIsNew({0, 0, kWidth, kHeight})) << "the next frame shows the new picture whole";
}

TEST_F(TransitionTest, SkipScrollSpeedTakesOnlySpeedsAboveZero) {
    // 0 is not taken and the result stays 1; with no argument the command returns the current
    // speed.
    EXPECT_EQ(run("SkipScrollSpeed", {integer(0)})->value, 1);
    EXPECT_EQ(run("SkipScrollSpeed", {integer(4)})->value, 4);
    EXPECT_EQ(run("SkipScrollSpeed", {})->value, 4);
    EXPECT_EQ(settings.skipScrollSpeed, 4);
}

TEST_F(TransitionTest, QuitEndsATransitionAfterItsFirstStep) {
    // With quit already requested, one step is shown and no time passes.
    context->run.requestQuit();
    EXPECT_EQ(timed("Transition", {integer(1), integer(100)}), 0u);
    EXPECT_EQ(presented.size(), 1u);
    EXPECT_FALSE(renderer.drawStopped());
}

TEST_F(TransitionTest, ForcedTransitionAfterALoadIsTheOrderedDissolveOverTheWholeFrame) {
    // The forced transition replaces type 29, its 5000 ms and its 8 x 8 clip with the ordered
    // dissolve over the whole frame: 16 steps of 50 ms, 800 ms.
    renderer.requestForcedTransition();
    EXPECT_EQ(timed("Transition", {integer(29), integer(5000), integer(0), integer(0), integer(8), integer(8)}),
              16u * 50u);
    EXPECT_TRUE(lastShownIsNew({0, 0, kWidth, kHeight}));

    oldShownNewComposed();
    renderer.requestForcedTransition();
    // DrawStart runs the pending forced transition itself and then clears it.
    EXPECT_EQ(timed("DrawStart", {}), 16u * 50u);
    EXPECT_EQ(presented.size(), 16u);
    EXPECT_EQ(timed("DrawStart", {}), 0u) << "once only";
}

TEST_F(TransitionTest, LateStepsAreComputedButNotShown) {
    TransitionPacer pacer(*context, renderer, 2);
    int computed = 0;
    auto slowStep = [&] {
        ++computed;
        platform::sleepMs(30);
        return Rect{0, 0, 1, 1};
    };
    // The step is due at 20 but finishes at 30, so it is computed and accepted but not presented.
    EXPECT_TRUE(pacer.step(slowStep, 0, 20)) << "due at 20, done at 30";
    EXPECT_TRUE(presented.empty());
    // The next step, due at 100, waits until then and presents the union of both changed
    // rectangles, {0,0,1,1} and {5,5,6,6}: left 0, right 6.
    EXPECT_TRUE(pacer.step([] { return Rect{5, 5, 6, 6}; }, 0, 100));
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].left, 0) << "what the late step changed is shown with the next";
    EXPECT_EQ(presented[0].right, 6);
    EXPECT_EQ(platform::elapsedMs() >= 100, true);
}

TEST(TransitionTimes, DefaultsByTypeAndWaitType) {
    const struct {
        int32_t type, waitType, time;
    } cases[] = {{1, 0, 50}, {2, 0, 100}, {2, 1, 1000}, {1, 1, 50}, {7, 0, 100},
                 {19, 0, 50}, {20, 0, 10}, {29, 0, 1000}, {3, 2, 1000}, {33, 0, 1000}};
    for (const auto& c : cases) EXPECT_EQ(defaultTransitionTime(c.type, c.waitType), c.time) << c.type << " " << c.waitType;
    // Level 0 scales 3 ms to 1, not 0; level 1 halves 100 to 50.
    EXPECT_EQ(scaledTransitionTime(3, 0), 1);
    EXPECT_EQ(scaledTransitionTime(100, 1), 50);
}

TEST(TransitionTimes, FadeStepTable) {
    const struct {
        int32_t time, level, steps;
        uint32_t stepMs;
    } cases[] = {{25, 0, 4, 50}, {66, 0, 8, 66}, {5000, 0, 256, 156}, {32, 1, 8, 32}, {300, 1, 32, 75},
                 {32, 2, 8, 32}, {33, 2, 16, 16}, {513, 2, 256, 16}, {40, -1, 8, 40}};
    for (const auto& c : cases) {
        const FadeSteps f = fadeSteps(c.time, c.level);
        // The step count is 1 << shift: at level 2, 32 ms gives 8 steps of 32 while 33 ms gives 16
        // steps of 16.
        EXPECT_EQ(1 << f.shift, c.steps) << c.time << " at " << c.level;
        EXPECT_EQ(f.stepMs, c.stepMs) << c.time << " at " << c.level;
    }
}

TEST(TransitionTimes, SplitWipeBandsAreRefinedHalfByHalf) {
    const struct {
        int32_t time, level, waitType, band, stepMs;
    } cases[] = {{100, 2, 0, 8, 12}, {16, 2, 0, 64, 16}, {1000, 0, 0, 4, 62}, {100, -1, 0, 64, 100},
                 {99, 2, 2, 7, 99}};
    for (const auto& c : cases) {
        // Over a 64-pixel span: at level 2, 100 ms gives bands of 8, hence 8 steps of 100 / 8 = 12
        // ms; at level 0, 1000 ms gives bands of 4, 16 steps of 1000 / 16 = 62; at level -1, a
        // single 64-pixel band takes the whole 100 ms.
        const Bands b = splitWipeBands(c.time, c.level, c.waitType, 64);
        EXPECT_EQ(b.band, c.band) << c.time << " at " << c.level;
        EXPECT_EQ(b.stepMs, c.stepMs) << c.time << " at " << c.level;
    }
}

}  // namespace
}  // namespace qeli::graphics
