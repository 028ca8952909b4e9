// A windowed game run on a real audio device (SDL's dummy driver, which plays in real time without
// hardware): music and a voice play together, and no sound-off warning is shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

TEST(SdlRunTest, MusicAndVoicePlayTogetherOnAnAudioDevice) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    ScratchFolder scratch;
    const std::string game = scratch.file("game");
    writeFile(game + "/music.wav", levelWav(1000, 500));
    writeFile(game + "/voice.wav", levelWav(2000, 2000));
    writeFile(game + "/start.qls",
              "SoundPlayLoop(1, \"music.wav\")\nWait(300)\nSoundPlay(2, \"voice.wav\")\nWait(300)\n"
              "Flag[1] = SoundPlayCheck(1)\nFlag[2] = SoundPlayCheck(2)\n");
    const std::string dump = scratch.file("dump.json");
    // Xvfb's GL driver and D-Bus keep memory for the process's life, which the leak check would
    // report; the engine's own leaks are checked in the headless runs.
    auto run = runQeli({game, "--dump", dump}, "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string text = readFileText(dump);
    EXPECT_NE(text.find(R"("flags": {"1": 2, "2": 1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("boxes": [])"), std::string::npos) << text;
}

}  // namespace
}  // namespace qeli::testing
