// Headless runs with --audio-capture: ripped CD tracks and MIDI music heard in the WAV the run wrote,
// and the waits and messages that go with them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "sound/wav_reader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/music_writer.h"
#include "support/run_qeli.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

using Runs = std::vector<std::pair<int16_t, int>>;

struct MusicGame {
    ScratchFolder scratch;
    std::string game = scratch.file("game");
    std::string capture = scratch.file("out.wav");

    QeliRun run(const std::string& script, std::vector<std::string> arguments = {}) {
        std::filesystem::create_directories(game);
        std::ofstream(game + "/start.qls") << script;
        arguments.insert(arguments.end(), {"--audio-capture", capture});
        return runQeliHeadless(game, arguments);
    }
    sound::Pcm captured() const {
        auto pcm = sound::readWav(bytesOf(readFileText(capture)));
        EXPECT_TRUE(pcm);
        return pcm.value_or(sound::Pcm{});
    }
};

// The loudness of the left channel over [fromMs, toMs) of a capture.
double rootMeanSquare(const sound::Pcm& pcm, int fromMs, int toMs) {
    size_t from = size_t(fromMs) * 441 / 10, to = std::min(size_t(toMs) * 441 / 10, pcm.bytes.size() / 4);
    double sum = 0;
    for (size_t f = from; f < to; ++f) {
        double s = int16_t(pcm.bytes[f * 4] | pcm.bytes[f * 4 + 1] << 8);
        sum += s * s;
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// 100 ms at 1000 and 200 ms at 2000, so that each start of the track shows in the capture.
std::vector<uint8_t> twoLevelTrack() {
    std::vector<int16_t> samples(size_t(4410) * 2, 1000);
    samples.resize(size_t(13'230) * 2, 2000);
    return wavBytes(2, 44'100, 16, samples);
}

TEST(MusicRun, RippedTrackLoopsIsSilencedAndStartsAgain) {
    MusicGame g;
    writeFile(g.game + "/cdda/track02.wav", twoLevelTrack());
    auto run = g.run("CD(2, 1)\nWait(700)\nCDSilentSet(1)\nFlag[1] = CDSilentGet()\nWait(300)\nCDSilentSet(0)\n"
                     "Flag[2] = CDSilentGet()\nWait(350)\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto flags = dumpOf(run).members["flags"].members;
    EXPECT_EQ(flags["1"].number, 1);
    EXPECT_FALSE(flags.contains("2"));
    Runs runs = levelRuns(g.captured());
    if (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    Runs heard = {{1000, 100}, {2000, 200}, {1000, 100}, {2000, 200}, {1000, 100},
                  {0, 300},    {1000, 100}, {2000, 200}, {1000, 50}};
    ASSERT_GE(runs.size(), heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(runs[i].first, heard[i].first) << "run " << i;
        EXPECT_NEAR(runs[i].second, heard[i].second, 10) << "run " << i;
    }
}

// The wait counts from the request, whether or not the track was found; a click anywhere ends it, and
// so does Decide while the mouse is over the screen (its one area has the focus then).
TEST(MusicRun, CdWaitWaitsFromTheRequestUnlessThePlayerClicks) {
    struct Case {
        const char* input;
        double endsAt;
    } cases[] = {{"", 5500},
                 {"1200 click 10 10\n", 1200},
                 {"1100 move 630 470\n1300 key 13\n", 1300}};
    for (const Case& c : cases) {
        MusicGame g;
        writeFile(g.scratch.file("input.txt"), std::string_view(c.input));
        auto run = g.run("Wait(500)\nCD(3)\nWait(100)\nCDWait(5000)\n", {"--input", g.scratch.file("input.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NEAR(dumpOf(run).members["virtualTimeMs"].number, c.endsAt, 20) << c.input;
        EXPECT_NE(run.output.find("CD Track Error[3] no ripped track"), std::string::npos) << run.output;
        EXPECT_EQ(rootMeanSquare(g.captured(), 0, 1000), 0);
    }
}

// A note held for two seconds, cut by the second file (silence): nothing of the first is heard after.
// Without a SoundFont nothing is heard, and the log says why.
TEST(MusicRun, SecondMidiPlayStopsTheFirst) {
    MusicGame g;
    writeFile(g.game + "/note.mid", midiBytes(60, 2000));
    writeFile(g.game + "/rest.mid", midiBytes(-1, 2000));
    std::string script = "MIDIPlay(\"note.mid\")\nWait(500)\nMIDIPlay(\"rest.mid\")\nWait(1500)\n";
    auto run = g.run(script, {"--soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto pcm = g.captured();
    EXPECT_GT(rootMeanSquare(pcm, 100, 500), 300);
    EXPECT_EQ(rootMeanSquare(pcm, 600, 2000), 0);

    auto missing = g.run(script, {"--soundfont", g.scratch.file("none.sf2")});
    ASSERT_EQ(missing.exitCode, 0) << missing.output;
    EXPECT_EQ(rootMeanSquare(g.captured(), 0, 2000), 0);
    EXPECT_NE(missing.output.find("MIDI SoundFont Error["), std::string::npos) << missing.output;
}

// A tune a Debian package ships (62 seconds, and the last notes ring until 71.5) plays through Debian's SoundFont and ends by itself.
TEST(MusicRun, OutsideMidiFilePlaysAndEnds) {
    const char* tune = "/usr/share/games/openttd/baseset/openmsx/5432gone_redfarn.mid";
    if (!std::filesystem::exists(tune)) GTEST_SKIP() << tune << " is not installed (scripts/setup)";
    MusicGame g;
    std::filesystem::create_directories(g.game);
    std::filesystem::copy_file(tune, g.game + "/tune.mid");
    auto run = g.run("MIDIPlay(\"tune.mid\")\nWait(80000)\n", {"--soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto pcm = g.captured();
    EXPECT_GT(rootMeanSquare(pcm, 0, 30'000), 300);
    EXPECT_EQ(rootMeanSquare(pcm, 72'000, 80'000), 0);
}

}  // namespace
}  // namespace qeli::testing
