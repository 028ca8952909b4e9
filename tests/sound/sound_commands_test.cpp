// The sound commands run as script text on a sound engine that mixes in virtual time.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "sound/sound_commands.h"
#include "sound/sound_play.h"
#include "sound/sound_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/script_runner.h"
#include "support/scripted_skipping.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

class SoundCommandsTest : public EngineTest {
protected:
    SoundCommandsTest() {
        bindScriptCommands(table);
        // Both bind results are expected empty, for the sound command rows and for the group
        // command rows.
        EXPECT_TRUE(table.bind(sound::soundCommandRows()).empty());
        EXPECT_TRUE(table.bind(sound::soundGroupCommandRows()).empty());
        EXPECT_TRUE(system.start(platform::backend().audioSink(), true));
        // Script commands reach the sound system's manager through this service, and skipping's
        // skip function decides whether a test is skipping.
        context->services.sound = &system.manager();
        context->services.reading = &skipping;
        writeFile(folder.path() / "a.wav", levelWav(1000, 200));
        writeFile(folder.path() / "b.wav", levelWav(2000, 300));
    }
    // A number with no sound object reads 0, like a stopped sound, so a sound that was removed and
    // one that stopped check alike.
    int state(int32_t number) {
        sound::SoundObject* sound = system.manager().find(number);
        return sound ? system.manager().state(*sound) : 0;
    }
    sound::SoundSystem system{files};
    ScriptedSkipping skipping;
};

TEST_F(SoundCommandsTest, SoundStopTakesOneSecondExceptWhileSkipping) {
    runScriptText(*context, "SoundPlayLoop(1, \"a.wav\")\n");
    uint64_t start = platform::elapsedMs();
    runScriptText(*context, "SoundStop(1)\n");
    // The clock moves exactly 1000 ms inside SoundStop, so the command waits out the fade before
    // it returns.
    EXPECT_EQ(platform::elapsedMs() - start, 1000u);
    // The tick that finds the fade at 0 stops the sound.
    platform::sleepMs(100);
    EXPECT_EQ(state(1), 0);

    // SoundPlayLoop(1) names no file here, and SoundPlayCheck reads 2 for the looping sound.
    runScriptText(*context, "SoundPlayLoop(1)\nFlag[0] = SoundPlayCheck(1)\n");
    EXPECT_EQ(context->flags[0], 2);
    skipping.skip = [] { return true; };
    start = platform::elapsedMs();
    runScriptText(*context, "SoundStop(1)\nFlag[0] = SoundPlayCheck(1)\nFlag[1] = SoundVolume(1, 700)\n");
    // While skipping, SoundStop takes no time and the check reads 0 at once; SoundVolume still
    // returns the volume it set, 700.
    EXPECT_EQ(platform::elapsedMs() - start, 0u);
    EXPECT_EQ(context->flags[0], 0);
    EXPECT_EQ(context->flags[1], 700);
}

TEST_F(SoundCommandsTest, OneOnlyLeavesNothingToQueryAndPlaysToItsEnd) {
    // SoundPlayCheck(2) reads 0, yet the manager holds exactly one object, and it is playing.
    runScriptText(*context, "SoundPlayOneOnly(2, \"a.wav\")\nFlag[0] = SoundPlayCheck(2)\nFlag[1] = SoundLoopGet(2)\n");
    EXPECT_EQ(context->flags[0], 0);
    ASSERT_EQ(system.manager().objects().size(), 1u);
    EXPECT_EQ(system.manager().state(system.manager().objects().front()), 1);
    // a.wav lasts 200 ms, so 400 ms later it has ended and its object is gone.
    platform::sleepMs(400);
    EXPECT_TRUE(system.manager().objects().empty());
}

// Voices of one page both sound and both reach the history; after a key wait the next voice fades
// the previous ones out.
TEST_F(SoundCommandsTest, VoicesCollectTheirNamesAndEndAfterAKeyWait) {
    runScriptText(*context,
                  "SoundGroupSet(1, 100, 199)\nFlag[0] = SoundGroupAutomodeSkipSet(1, 4)\nHistorySoundGroupSet(1)\n"
                  "SoundPlay(100, \"a.wav\")\nSoundPlay(101, \"b.wav\")\n");
    EXPECT_EQ(context->flags[0], 4);
    EXPECT_EQ((std::array{state(100), state(101)}), (std::array{1, 1}));
    // The names of the page's voices are joined with a tab, in the order they were played.
    EXPECT_EQ(system.manager().voices.pendingNames, "a.wav\tb.wav");
    EXPECT_TRUE(system.manager().anyKeyInStopVoicePlaying());

    // Marking the key wait as passed makes the next voice fade out 100 and 101; 200 ms later only
    // 102 plays, and the mark has been cleared.
    system.manager().voices.keyWaitPassed = true;
    runScriptText(*context, "SoundPlay(102, \"b.wav\")\n");
    platform::sleepMs(200);
    EXPECT_EQ((std::array{state(100), state(101), state(102)}), (std::array{0, 0, 1}));
    EXPECT_FALSE(system.manager().voices.keyWaitPassed);
}

TEST_F(SoundCommandsTest, GroupsAndHiddenSilence) {
    runScriptText(*context,
                  "SoundGroupSet(-1, 0, 10)\nFlag[0] = SoundGroupVolumeGet(-1)\n"
                  "SoundGroupSet(2, 0, 10)\nFlag[1] = SoundGroupVolumeSet(2, 400)\n"
                  "SoundSilentSet(5, 1)\nFlag[2] = SoundSilentGet(5)\nFlag[3] = SoundGroupSilentGet(2)\n"
                  "SoundGroupSilentSetToFade(2, 1, 200)\n");
    // Group -1 reads volume 0, setting group 2 returns the 400 it set, and sound 5 reads silent
    // while group 2 does not.
    EXPECT_EQ((std::array{context->flags[0], context->flags[1], context->flags[2], context->flags[3]}),
              (std::array{0, 400, 1, 0}));
    // Sound 5 is silent, so its effective volume is 0.
    EXPECT_EQ(system.manager().effectiveVolume(5), 0);
    // After 400 ms the 200 ms fade has run out, and group 2 then reads volume 0 and silent 0.
    platform::sleepMs(400);
    runScriptText(*context, "Flag[0] = SoundGroupVolumeGet(2)\nFlag[1] = SoundGroupSilentGet(2)\n");
    EXPECT_EQ((std::array{context->flags[0], context->flags[1]}), (std::array{0, 0}));
}

// While skipping, a script that may skip does not start sounds of a group of type 2; other
// sounds, and every sound of a script that may not skip, start.
TEST_F(SoundCommandsTest, SkippingKeepsSkippedGroupsFromStarting) {
    runScriptText(*context, "SoundGroupSet(1, 0, 9)\n"
                            "SoundGroupAutomodeSkipSet(1, 2)\nSoundLoad(1, \"a.wav\")\nSoundLoad(20, \"a.wav\")\n");
    skipping.skip = [] { return true; };
    // The pushed frame's skipLevel tells whether the script may skip: 0 may not, 1 may.
    script::ScriptRecord& frame = context->push();
    for (int32_t level : {0, 1}) {
        frame.skipLevel = level;
        for (int32_t n : {1, 20}) sound::playNumbered(*context, n);
        // Group 1 covers sounds 0 to 9 and was given type 2, so sound 1 starts only at level 0;
        // sound 20 lies outside the group and starts at both levels.
        EXPECT_EQ((std::array{state(1), state(20)}), (std::array{level == 0 ? 1 : 0, 1})) << level;
        // Stopping both sounds puts them back as they were before the next level plays them.
        for (int32_t n : {1, 20}) system.manager().stop(*system.manager().find(n));
    }
}

// Before each command: group 3 falls silent while skipping in a script that may skip, and sounds
// again after; a group 3 the script silenced itself stays silent.
TEST_F(SoundCommandsTest, GroupThreeIsSilentWhileSkipping) {
    bool skip = false;
    skipping.skip = [&skip] { return skip; };
    runScriptText(*context, "SoundGroupSet(3, 0, 9)\n");
    script::ScriptRecord& frame = context->push();
    frame.skipLevel = 1;
    auto silentAfter = [&](bool skipNow) {
        skip = skipNow;
        sound::silenceGroup3WhileSkipping(*context);
        return system.manager().findGroup(3)->silent;
    };
    EXPECT_FALSE(silentAfter(true)) << "off until the settings ask for it";
    // Only once soundGroupNumberToSkipSilent is set does skipping silence group 3; the silence
    // holds over repeated checks and lifts when skipping stops.
    settings.soundGroupNumberToSkipSilent = 7;
    EXPECT_EQ((std::array{silentAfter(true), silentAfter(true), silentAfter(false)}), (std::array{true, true, false}));
    frame.skipLevel = 0;
    EXPECT_FALSE(silentAfter(true)) << "a script that may not skip";
    frame.skipLevel = 1;
    // Once group 3 is silenced by a direct call, ending the skip leaves it silent.
    system.manager().setGroupSilent(*system.manager().findGroup(3), true);
    EXPECT_EQ((std::array{silentAfter(true), silentAfter(false)}), (std::array{true, true}));
}

}  // namespace
}  // namespace qeli::testing
