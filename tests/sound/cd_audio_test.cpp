// The CD player over ripped tracks: every name a track may have is found, a track is heard at the CD
// line's volume, and a save's record brings its track back.
#include <gtest/gtest.h>

#include "sound/cd_audio.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/music_writer.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

class CdAudioTest : public EngineTest {
protected:
    CdAudioTest() {
        cd.configure(&rig.mixer, true);
        rig.alsoTick = [this](uint32_t ms) { cd.tick(ms); };
    }

    SoundRig rig{files};
    sound::CdAudio cd{files};
};

TEST_F(CdAudioTest, FindsEveryNameATrackMayHave) {
    std::vector<int16_t> level(size_t(44'100) * 2, 4000);
    const std::pair<const char*, std::vector<uint8_t>> tracks[] = {
        {"cdda/track02.ogg", sineOgg(44'100, 441, 0.5, 1000)}, {"cdda/TRACK03.FLAC", flacBytes(2, 44'100, level)},
        {"track04.wav", wavBytes(2, 44'100, 16, level)},        {"05.mp3", mp3Bytes(44'100, level)},
        {"Music/track06.flac", flacBytes(2, 44'100, level)},
    };
    for (const auto& [name, bytes] : tracks) writeFile(folder.path() / name, bytes);
    int32_t track = 2;
    for (const auto& [name, bytes] : tracks) {
        cd.request(track, false);
        uint32_t from = rig.elapsedMs() + 100;
        rig.run(500);
        EXPECT_NE(rig.level(from, from + 300), 0) << name;
        EXPECT_EQ(cd.currentTrack(), track++) << name;
    }
}

// The CD line's volume scales the track and nothing else; a track that ends is no longer current, so
// asking for it again plays it again.
TEST_F(CdAudioTest, PlaysOnTheCdLineAndEnds) {
    writeFile(folder.path() / "cdda/track02.wav", levelWav(8000, 500));
    writeFile(folder.path() / "se.wav", levelWav(8000, 500));
    rig.mixer.setLineVolume(sound::MixerLine::Cd, 400);
    cd.request(2, false);
    rig.run(400);
    EXPECT_NEAR(rig.level(100, 300), 3200, 1);
    rig.run(300);
    EXPECT_EQ(cd.currentTrack(), 0);
    EXPECT_EQ(rig.level(600, 700), 0);

    sound::SoundObject& se = rig.manager.getOrCreate(1);
    rig.manager.load(se, "se.wav");
    rig.manager.play(se);
    rig.run(400);
    EXPECT_NEAR(rig.level(800, 1000), 8000, 1);
}

TEST_F(CdAudioTest, ASavesRecordRequestsItsTrackOrStops) {
    writeFile(folder.path() / "cdda/track05.wav", levelWav(8000, 200));
    cd.resume({5, 1});
    rig.run(1000);
    EXPECT_EQ(cd.currentTrack(), 5);
    EXPECT_EQ(cd.stored, (sound::CdTrackRecord{5, 1}));
    EXPECT_NE(rig.level(800, 1000), 0);
    cd.resume({0, 0});
    rig.run(200);
    EXPECT_EQ(cd.currentTrack(), 0);
    EXPECT_EQ(rig.level(1100, 1200), 0);
}

}  // namespace
}  // namespace qeli::testing
