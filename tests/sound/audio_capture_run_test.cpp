// Headless game runs with --audio-capture: music and a voice played together, and the voice at key
// waits, found in the WAV the run wrote, sample by sample.
#include <gtest/gtest.h>

#include <fstream>

#include "sound/wav_reader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

// A game of `script` with the voice (level 2000) and music (level 1000) files it names, played with
// the `input` lines, its capture read back.
struct CapturedRun {
    QeliRun run;
    std::optional<sound::Pcm> pcm;
    int32_t flag(const std::string& index) const { return int32_t(dumpOf(run).members["flags"].members[index].number); }
    // The left channel at `ms` from the start of the capture (0 past its end).
    int16_t levelAt(uint32_t ms) const {
        size_t at = size_t(ms) * 44'100 / 1000 * 4;
        if (!pcm || at + 1 >= pcm->bytes.size()) return 0;
        return int16_t(pcm->bytes[at] | pcm->bytes[at + 1] << 8);
    }
};

CapturedRun runWithCapture(const std::string& script, int voiceMs, const std::string& input = "") {
    ScratchFolder scratch;
    std::string game = scratch.file("game");
    writeFile(game + "/music.wav", levelWav(1000, 100));
    writeFile(game + "/voice.wav", levelWav(2000, voiceMs));
    std::ofstream(game + "/start.qls") << script;
    std::string capture = scratch.file("out.wav");
    std::vector<std::string> arguments = {"--audio-capture", capture};
    if (!input.empty()) {
        std::ofstream(scratch.file("input.txt")) << input;
        arguments.insert(arguments.end(), {"--input", scratch.file("input.txt")});
    }
    CapturedRun result{runQeliHeadless(game, arguments), std::nullopt};
    EXPECT_EQ(result.run.exitCode, 0) << result.run.output;
    std::ifstream in(capture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    result.pcm = sound::readWav(bytes);
    EXPECT_TRUE(result.pcm);
    return result;
}

TEST(AudioCaptureRun, MusicAndVoicePlayTogether) {
    auto captured = runWithCapture("SoundLoad(1, \"music.wav\")\nSoundPlayLoop(1)\nWait(500)\n"
                                   "SoundPlay(2, \"voice.wav\")\nWait(500)\n",
                                   300);
    ASSERT_TRUE(captured.pcm);
    EXPECT_EQ(captured.pcm->format, (sound::PcmFormat{2, 44'100, 16}));
    auto runs = levelRuns(*captured.pcm);
    // The music (from the start, as the game begins with it), music and voice mixed, the music
    // again until the game ends.
    if (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (std::pair<int16_t, int>{1000, 500}));
    EXPECT_EQ(runs[1], (std::pair<int16_t, int>{3000, 300}));
    EXPECT_EQ(runs[2].first, 1000);
    EXPECT_GE(runs[2].second, 190);
}

// Sounds 100 to 199 are voices: their group stops them when the player moves on.
constexpr const char* kVoiceGroup = "SoundGroupSet(1, 100, 199)\nSoundGroupAutomodeSkipSet(1, 4)\n";

// The click at 500 ms ends the key wait, whose end fades the voice out unless the player's key-in
// sound stop is off; either way the next voice, at 1000 ms, is heard alone.
TEST(AudioCaptureRun, KeyWaitEndFadesTheVoiceOut) {
    for (int stop : {1, 0}) {
        auto captured = runWithCapture(std::string(kVoiceGroup) + "Flag[1] = DefaultKeyinSoundStopSet(" +
                                           std::to_string(stop) + ")\nSoundPlay(100, \"voice.wav\")\n"
                                           "KeyWait()\nFlag[2] = DefaultKeyinSoundStopGet()\nWait(500)\n"
                                           "SoundPlay(101, \"voice.wav\")\nWait(500)\n",
                                       2000, "500 click 320 240\n");
        EXPECT_EQ(captured.flag("1"), stop);
        EXPECT_EQ(captured.flag("2"), stop);
        EXPECT_EQ(captured.levelAt(450), 2000) << stop;
        EXPECT_EQ(captured.levelAt(800), stop ? 0 : 2000) << stop;
        EXPECT_EQ(captured.levelAt(1250), 2000) << stop;
    }
}

// In auto mode a voice outlasting the auto speed keeps the key wait going until about 100 ms after
// it has ended; the voice plays to its end.
TEST(AudioCaptureRun, AutoModeWaitsForTheVoice) {
    auto captured = runWithCapture(std::string(kVoiceGroup) +
                                       "AutoSpeedSet(200)\nAutoModeSet()\nSoundPlay(100, \"voice.wav\")\n"
                                       "TimerStart(0)\nKeyWait()\nFlag[1] = TimerGet(0)\n",
                                   1000);
    EXPECT_GE(captured.flag("1"), 1000);
    EXPECT_LE(captured.flag("1"), 1200);
    EXPECT_EQ(captured.levelAt(950), 2000);
}

// KeyVoiceWait: at once without a voice (music is none), about 100 ms after the voice ends, or at the
// player's click, which fades the voice out.
TEST(AudioCaptureRun, KeyVoiceWaitEndsWithTheVoice) {
    struct Case {
        const char* play;
        const char* input;
        int32_t fromMs, toMs;
        int16_t levelAt500;
    };
    const Case cases[] = {
        {"SoundPlayLoop(1, \"music.wav\")\n", "", 0, 0, 1000},
        {"SoundPlay(100, \"voice.wav\")\n", "", 650, 850, 2000},
        {"SoundPlay(100, \"voice.wav\")\n", "300 click 320 240\n", 300, 300, 0},
    };
    for (const Case& c : cases) {
        auto captured = runWithCapture(std::string(kVoiceGroup) + c.play +
                                           "TimerStart(0)\nKeyVoiceWait()\nFlag[1] = TimerGet(0)\nWait(1000)\n",
                                       600, c.input);
        EXPECT_GE(captured.flag("1"), c.fromMs) << c.play << c.input;
        EXPECT_LE(captured.flag("1"), c.toMs) << c.play << c.input;
        EXPECT_EQ(captured.levelAt(500), c.levelAt500) << c.play << c.input;
    }
}

}  // namespace
}  // namespace qeli::testing
