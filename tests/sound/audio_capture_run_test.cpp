// A headless game run with --audio-capture: music and a voice played together, found in the WAV
// the run wrote, sample by sample.
#include <gtest/gtest.h>

#include <fstream>

#include "sound/wav_reader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

TEST(AudioCaptureRun, MusicAndVoicePlayTogether) {
    ScratchFolder scratch;
    std::string game = scratch.file("game");
    writeFile(game + "/music.wav", levelWav(1000, 100));
    writeFile(game + "/voice.wav", levelWav(2000, 300));
    std::ofstream(game + "/start.qls") << "SoundLoad(1, \"music.wav\")\nSoundPlayLoop(1)\nWait(500)\n"
                                          "SoundPlay(2, \"voice.wav\")\nWait(500)\n";
    std::string capture = scratch.file("out.wav");
    auto run = runQeliHeadless(game, {"--audio-capture", capture});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(capture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pcm = sound::readWav(bytes);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format, (sound::PcmFormat{2, 44'100, 16}));
    auto runs = levelRuns(pcm->bytes);
    // The music (from the start, as the game begins with it), music and voice mixed, the music
    // again until the game ends.
    if (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (std::pair<int16_t, int>{1000, 500}));
    EXPECT_EQ(runs[1], (std::pair<int16_t, int>{3000, 300}));
    EXPECT_EQ(runs[2].first, 1000);
    EXPECT_GE(runs[2].second, 190);
}

}  // namespace
}  // namespace qeli::testing
