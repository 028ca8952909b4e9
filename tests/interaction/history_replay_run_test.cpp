// The game of tests/interaction/history_voice_game run with --audio-capture: the voice icons of the
// history view replay each page's voice, and a replay fades out the one playing before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/wav_reader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

namespace fs = std::filesystem;

TEST(HistoryReplayRun, AReplayFadesTheVoiceReplayedBeforeIt) {
    ScratchFolder scratch;
    const fs::path game = scratch.path() / "game";
    fs::copy(fs::path(QELI_SOURCE_DIR) / "tests" / "interaction" / "history_voice_game", game);
    writeFile(game / "a.wav", levelWav(1000, 2000));
    writeFile(game / "b.wav", levelWav(2000, 2000));
    const std::string capture = scratch.file("out.wav");
    const QeliRun run = runQeliHeadless(game.string(), {"--input", (game / "input.txt").string(), "--audio-capture", capture});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(capture, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pcm = sound::readWav(bytes);
    ASSERT_TRUE(pcm);
    const auto runs = levelRuns(*pcm);

    // b replayed alone from the first click (4000 ms) to the second (4600 ms), then a after b's fade.
    auto b = std::ranges::find_if(runs, [](const auto& r) { return r.first == 2000 && r.second >= 500; });
    ASSERT_NE(b, runs.end());
    EXPECT_NEAR(b->second, 600, 20);
    auto a = std::find_if(b, runs.end(), [](const auto& r) { return r.first == 1000; });
    ASSERT_NE(a, runs.end());
    // Fades advance on the sound tick, so b sounds on for that tick beside a before it is gone.
    int fadeMs = 0;
    for (auto r = b + 1; r != a; ++r) {
        EXPECT_GT(r->first, 1000);
        EXPECT_LE(r->first, 3000);
        fadeMs += r->second;
    }
    EXPECT_NEAR(fadeMs, 100, 20);
    // a until the view is left (5200 ms) and its fade's tick; then nothing plays any more.
    EXPECT_NEAR(a->second, 600, 30);
    ASSERT_NE(a + 1, runs.end());
    EXPECT_EQ((a + 1)->first, 0);
    EXPECT_GE((a + 1)->second, 300);
}

}  // namespace
}  // namespace qeli::testing
