// Replaying voices from the history view: a replay fades the one before it out while it starts, and
// closing the view fades the replay out and waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "interaction/history_replay.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "sound/sound_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/sound_writer.h"

namespace qeli::interaction {
namespace {

class HistoryReplayTest : public testing::EngineTest {
protected:
    HistoryReplayTest() {
        EXPECT_TRUE(system.start(platform::backend().audioSink(), true));
        testing::writeFile(folder.path() / "a.wav", testing::levelWav(1000, 2000));
        testing::writeFile(folder.path() / "b.wav", testing::levelWav(2000, 2000));
    }
    sound::SoundManager& manager() { return system.manager(); }
    // The objects with the replay number: whether each plays, and whether it is on its way out.
    std::vector<std::pair<bool, bool>> replays() {
        std::vector<std::pair<bool, bool>> found;
        for (sound::SoundObject& sound : manager().objects())
            if (sound.number == 50) found.emplace_back(manager().state(sound) != 0, sound.deleteFlag);
        std::ranges::sort(found);
        return found;
    }
    sound::SoundSystem system{files};
};

TEST_F(HistoryReplayTest, ANewReplayFadesThePreviousOneOut) {
    VoiceReplay replay(&manager(), 50);
    replay.play("a.wav");
    platform::sleepMs(300);
    replay.play("b.wav");
    using State = std::vector<std::pair<bool, bool>>;
    EXPECT_EQ(replays(), (State{{true, false}, {true, true}}));
    platform::sleepMs(300);
    EXPECT_EQ(replays(), (State{{true, false}}));
    ASSERT_NE(manager().find(50), nullptr);
    EXPECT_EQ(manager().names(*manager().find(50)), "b.wav");

    const uint64_t start = platform::elapsedMs();
    replay.stop();
    EXPECT_EQ(platform::elapsedMs() - start, 100u);
    platform::sleepMs(200);
    EXPECT_EQ(replays(), State{});
}

TEST_F(HistoryReplayTest, WithoutAReplayNumberOrVoiceNothingPlays) {
    VoiceReplay none(&manager(), -1);
    none.play("a.wav");
    VoiceReplay silent(&manager(), 50);
    silent.play("");
    EXPECT_TRUE(manager().objects().empty());
    const uint64_t start = platform::elapsedMs();
    silent.stop();
    EXPECT_EQ(platform::elapsedMs(), start);
}

}  // namespace
}  // namespace qeli::interaction
