// The sound engine on what it really mixes: sounds of constant levels, so that every stretch of the
// capture says which file played and how loud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound/ogg_stream.h"
#include "sound/sound_records.h"
#include "sound/volume.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

using sound::SoundObject;

// The constructor body writes a.wav and b.wav only after rig is built, so the files need to exist
// just by the time load is called. Their constant levels of 1000 and 2000 let each file be picked
// out of the capture.
class SoundEngineTest : public EngineTest {
protected:
    SoundEngineTest() {
        writeFile(folder.path() / "a.wav", levelWav(1000, 200));
        writeFile(folder.path() / "b.wav", levelWav(2000, 300));
    }
    // Gets or creates object `number` and loads the tab-separated names into it. It sets streaming
    // only after the load.
    SoundObject& loaded(int32_t number, const std::string& names, bool streaming = false) {
        SoundObject& sound = rig.manager.getOrCreate(number);
        rig.manager.load(sound, names);
        sound.streaming = streaming;
        return sound;
    }
    // Built from the fixture's files member after EngineTest's constructor has made the scratch
    // folder the current directory.
    SoundRig rig{files};
};

TEST_F(SoundEngineTest, TwoFilesInOneSoundPlayInOrderAndEnd) {
    // Each mode gets a fresh SoundRig, so the capture starts empty and one run's output cannot
    // leak into the other's levels.
    for (bool streaming : {false, true}) {
        SoundRig run{files};
        SoundObject& sound = run.manager.getOrCreate(1);
        run.manager.load(sound, "a.wav\tb.wav");
        sound.streaming = streaming;
        run.manager.play(sound);
        // Checked before any run: play alone must put the sound into state 1, with no tick yet.
        EXPECT_EQ(run.manager.state(sound), 1);
        run.run(1000);
        // The timeline is a.wav at 1000 for 0–200 ms, b.wav at 2000 for 200–500 ms, then silence
        // to 1000 ms. Both modes must give the same boundaries.
        EXPECT_DOUBLE_EQ(run.level(0, 200), 1000) << streaming;
        EXPECT_DOUBLE_EQ(run.level(200, 500), 2000) << streaming;
        EXPECT_DOUBLE_EQ(run.level(500, 1000), 0) << streaming;
        EXPECT_EQ(run.manager.state(sound), 0) << streaming;
    }
}

// The ring holds four seconds: the first file must not come back however long the stream runs.
TEST_F(SoundEngineTest, LoopingStreamReturnsToItsLoopStart) {
    // loopStart 1 indexes the second name, so every lap after the first resumes at b.wav. a.wav's
    // 1000 appears only in 0–200 ms.
    SoundObject& sound = loaded(1, "a.wav\tb.wav", true);
    sound.loop = true;
    sound.loopStart = 1;
    rig.manager.play(sound);
    // 9000 ms is more than twice the four-second ring, so a stale copy of a.wav left in it would
    // show up as 1000 somewhere in 200–9000.
    rig.run(9000);
    EXPECT_DOUBLE_EQ(rig.level(0, 200), 1000);
    EXPECT_DOUBLE_EQ(rig.level(200, 9000), 2000);
    // A looping sound is still in state 2 after 9 s.
    EXPECT_EQ(rig.manager.state(sound), 2);
}

TEST_F(SoundEngineTest, LoopingStreamFromTheStartPlaysEveryFileAgain) {
    SoundObject& sound = loaded(1, "a.wav\tb.wav", true);
    sound.loop = true;
    rig.manager.play(sound);
    rig.run(5000);
    // Each lap is 500 ms: a.wav's 200 then b.wav's 300. Laps start at 0, 500, …, 4500, ten in all,
    // and each must begin with a.wav again.
    for (uint32_t lap = 0; lap < 5000; lap += 500) {
        EXPECT_DOUBLE_EQ(rig.level(lap, lap + 200), 1000) << lap;
        EXPECT_DOUBLE_EQ(rig.level(lap + 200, lap + 500), 2000) << lap;
    }
}

// Two groups of 500 give 250 per mille: exactly as loud as the sound at 250 of its own.
TEST_F(SoundEngineTest, GroupVolumesMultiply) {
    // With no groups yet, sound 5 plays at the full 1000 per mille.
    EXPECT_EQ(rig.manager.effectiveVolume(5), 1000);
    rig.manager.setGroup(1, 0, 9);
    rig.manager.setGroup(2, 5, 5);
    rig.manager.setGroupVolume(*rig.manager.findGroup(1), 500);
    rig.manager.setGroupVolume(*rig.manager.findGroup(2), 500);
    EXPECT_EQ(rig.manager.effectiveVolume(5), 250);
    SoundObject& grouped = loaded(5, "b.wav");
    rig.manager.play(grouped);
    rig.run(100);
    // The reference is a separate rig with no groups, holding object 20 at its own volume 250.
    // Equal levels show that group and object volumes end up at the same gain.
    SoundRig alone{files};
    SoundObject& own = alone.manager.getOrCreate(20);
    alone.manager.load(own, "b.wav");
    own.volume = 250;
    alone.manager.play(own);
    alone.run(100);
    // Guards against both rigs being silent, which would make the equality hold trivially.
    EXPECT_GT(rig.level(0, 100), 100);
    EXPECT_DOUBLE_EQ(rig.level(0, 100), alone.level(0, 100));
}

TEST_F(SoundEngineTest, SilentGroupMutesAtTheNextTick) {
    rig.manager.setGroup(3, 1, 1);
    SoundObject& sound = loaded(1, "b.wav");
    sound.loop = true;
    rig.manager.play(sound);
    rig.run(150);
    // The silence is set at 150 ms. 100–200 must still read 2000 and 200–300 zero, so the change
    // takes effect by 200 ms without touching what was already mixed.
    rig.manager.setGroupSilent(*rig.manager.findGroup(3), true);
    rig.run(150);
    EXPECT_DOUBLE_EQ(rig.level(100, 200), 2000);
    EXPECT_DOUBLE_EQ(rig.level(200, 300), 0);
    // Muting by group leaves the looping sound in state 2; only its output drops to zero.
    EXPECT_EQ(rig.manager.state(sound), 2);
}

TEST_F(SoundEngineTest, OneShotCopyIsInvisibleAndGoesOnceStopped) {
    SoundObject& sound = loaded(7, "a.wav");
    rig.manager.playOneShotCopy(sound);
    // After deleteAll(8), find(7) still returns the original and objects() holds two, so the copy
    // is counted but not found by number.
    rig.manager.deleteAll(8);
    EXPECT_EQ(rig.manager.find(7), &sound);
    EXPECT_EQ(rig.manager.objects().size(), 2u);
    rig.run(100);
    EXPECT_DOUBLE_EQ(rig.level(0, 100), 1000);
    // By 400 ms a.wav's 200 ms have ended. The copy is gone from objects(), and the original,
    // never played itself, is in state 0.
    rig.run(300);
    EXPECT_EQ(rig.manager.objects().size(), 1u);
    EXPECT_EQ(rig.manager.state(sound), 0);
}

// Fade-out-and-stop lowers the level tick by tick, stops, and puts the volume back.
TEST_F(SoundEngineTest, FadeOutStopsAndRestoresTheVolume) {
    SoundObject& sound = loaded(1, "b.wav");
    sound.loop = true;
    rig.manager.play(sound);
    // The fade starts before any tick, so each 100 ms from 100 to 500 must fall below the first
    // 100 ms.
    rig.manager.fadeOutAndStop(sound, 500);
    rig.run(800);
    double before = rig.level(0, 100);
    for (uint32_t t = 100; t < 500; t += 100) EXPECT_LT(rig.level(t, t + 100), before) << t;
    // The 500 ms fade ends at 500; 600–800 leaves a margin before silence is expected.
    EXPECT_DOUBLE_EQ(rig.level(600, 800), 0);
    EXPECT_EQ(rig.manager.state(sound), 0);
    EXPECT_EQ(sound.volume, 1000);
}

TEST_F(SoundEngineTest, MissingAndForeignFilesPlayNothing) {
    writeFile(folder.path() / "text.wav", std::string("not a sound"));
    for (const char* name : {"missing.wav", "text.wav"}) {
        // Both names are loaded into the same object 1 in turn. play must leave it in state 0
        // whether the file is absent or holds text.
        SoundObject& sound = loaded(1, name);
        rig.manager.play(sound);
        EXPECT_EQ(rig.manager.state(sound), 0) << name;
    }
}

TEST_F(SoundEngineTest, OggPlaysWholeOrStreamedAtItsOwnRate) {
    // A 22,050 Hz, 1000 ms tone at half scale. It must come out at the capture's 44,100 frames per
    // second without changing length.
    writeFile(folder.path() / "tone.ogg", sineOgg(22'050, 441, 0.5, 1000));
    for (bool streaming : {false, true}) {
        SoundRig run{files};
        SoundObject& sound = run.manager.getOrCreate(1);
        run.manager.load(sound, "tone.ogg");
        sound.streaming = streaming;
        run.manager.play(sound);
        run.run(1500);
        // A 441 Hz tone at half scale: about 0.5 × 0.707 × 32768 as root mean square.
        double sum = 0;
        // captured is interleaved stereo, so f * 2 reads the first channel. Frames 4,410 to 39,690
        // skip the first and last tenth of the tone.
        size_t from = 44'100 / 10, to = 44'100 * 9 / 10;
        for (size_t f = from; f < to; ++f) sum += double(run.captured[f * 2]) * run.captured[f * 2];
        EXPECT_NEAR(std::sqrt(sum / double(to - from)), 11'585, 600) << streaming;
        // Silence from 1100 ms shows the tone was not played at half speed, which would make it
        // last two seconds.
        EXPECT_DOUBLE_EQ(run.level(1100, 1500), 0) << streaming;
    }
}

TEST_F(SoundEngineTest, OggBrokenHalfwayEndsEarly) {
    auto whole = sineOgg(44'100, 441, 0.5, 10'000);
    // A zero-length tone yields the header pages alone; their size marks where audio starts in
    // `whole`.
    auto headers = sineOgg(44'100, 441, 0.5, 0);
    // Cut halfway through the audio pages, after the headers.
    size_t cut = headers.size() + (whole.size() - headers.size()) / 2;
    auto broken = std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(cut));
    auto stream = sound::OggStream::open(broken);
    ASSERT_TRUE(stream);
    size_t decoded = stream->decodeAll().size();
    // Decoding must stop at the cut without failing. The bounds ask for some of the ten-second
    // tone but not all of it.
    EXPECT_GT(decoded, 44'100u * 2 * 2) << whole.size() << " " << headers.size();
    EXPECT_LT(decoded, 44'100u * 2 * 8);
}

TEST(SoundVolume, CentibelsOnBothCurves) {
    struct Case {
        int32_t perMille;
        bool logCurve;
        int32_t centibels;
    };
    // Linear cases follow (perMille − 1000) × 10: 500 gives −5000 and 0 gives −10000. Log cases
    // fit 2500 × log10(perMille / 1000): 250 gives −1505 and 1 gives −7500. −3 gives −10000 and
    // 2000 gives 0.
    for (Case c : {Case{1000, false, 0}, Case{500, false, -5000}, Case{0, false, -10000}, Case{1000, true, 0},
                   Case{250, true, -1505}, Case{1, true, -7500}, Case{-3, true, -10000}, Case{2000, false, 0}})
        EXPECT_EQ(sound::centibelsOf(c.perMille, c.logCurve), c.centibels) << c.perMille << " " << c.logCurve;
    // −2000 centibels is −20 dB, an amplitude of 0.1. −10000 must give exactly zero rather than
    // 10^−5.
    EXPECT_FLOAT_EQ(sound::gainOf(-2000), 0.1f);
    EXPECT_EQ(sound::gainOf(-10000), 0.0f);
}

TEST_F(SoundEngineTest, RecordsRoundTripAndRestartOnlyLoopingSounds) {
    SoundObject& music = loaded(1, "a.wav\tb.wav", true);
    music.loop = true;
    music.loopStart = 1;
    music.volume = 600;
    rig.manager.play(music);
    SoundObject& effect = loaded(2, "a.wav");
    rig.manager.play(effect);
    rig.manager.playOneShotCopy(effect);
    // The records as a save file's list holds them: a record with the list's offset and count.
    auto sync = [](saved::Serializer& s, std::vector<sound::SoundRecord>& records) {
        saved::Record holder(s, 12, 8);
        holder.list(0, records, 1000, sound::syncSoundRecord);
    };
    std::vector<sound::SoundRecord> records = sound::soundRecords(rig.manager);
    // Three objects play but only two records come out: the one-shot copy is left out.
    ASSERT_EQ(records.size(), 2u);
    std::vector<uint8_t> file;
    {
        saved::Serializer out(file);
        sync(out, records);
    }
    auto restore = [&](SoundRig& into) {
        std::vector<sound::SoundRecord> read;
        saved::Serializer in{std::span<const uint8_t>(file)};
        sync(in, read);
        sound::restoreSounds(into.manager, read);
    };

    SoundRig restored{files};
    restore(restored);
    auto& objects = restored.manager.objects();
    ASSERT_EQ(objects.size(), 2u);
    SoundObject* back = restored.manager.find(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(restored.manager.names(*back), "a.wav\tb.wav");
    EXPECT_EQ((std::array{back->streaming, back->loop}), (std::array{true, true}));
    EXPECT_EQ((std::array{back->loopStart, back->volume}), (std::array{1, 600}));
    // Only the looping music restarts in state 2; the effect that played once comes back stopped.
    EXPECT_EQ(restored.manager.state(*back), 2);
    EXPECT_EQ(restored.manager.state(*restored.manager.find(2)), 0);

    // A record pointing past the file ends the restore there. The sounds of before are out of
    // reach at once but fade out over half a second, the playing one audible until then.
    SoundObject* before = restored.manager.find(1);
    file.resize(file.size() - 3);
    restore(restored);
    // Objects marked for deletion still sit in objects(), so only the unmarked ones are counted.
    EXPECT_EQ(std::ranges::count_if(restored.manager.objects(), [](const SoundObject& s) { return !s.deleteFlag; }), 1);
    EXPECT_NE(restored.manager.find(1), before);
    EXPECT_TRUE(before->deleteFlag && before->stopAfterFade);
    // Halfway through the load fade the old music still plays. After a full fade plus 100 ms it
    // has been removed, leaving one object.
    restored.manager.tick(sound::kLoadFadeMs / 2);
    EXPECT_EQ(restored.manager.state(*before), 2);
    restored.manager.tick(sound::kLoadFadeMs);
    restored.manager.tick(100);
    EXPECT_EQ(restored.manager.objects().size(), 1u);
}

}  // namespace
}  // namespace qeli::testing
