// `MoviePlay` in headless runs, on movies of the kinds the games shipped: pictures seen by `shot` at
// their times, the tone in --audio-capture at the movie volume, the game picture back afterwards;
// skipping only where the script allows it; the box for a file that cannot be played; a quit ends
// the movie.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "graphics/graphic_decoding.h"
#include "platform/file_system.h"
#include "sound/wav_reader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/movie_writer.h"
#include "support/picture_writer.h"
#include "support/run_qeli.h"

namespace qeli::testing {
namespace {

// Half of the 16-bit full scale of 32 768: the peak the written tone reaches at the default movie
// volume, which the loudness checks below expect.
constexpr int kHalfScale = 16'384;

// Owns a scratch game folder holding a two-second movie.mpg; play() runs the headless engine on it
// with a script and timed input, then shotColour() and loudest() read back the screenshots and the
// captured sound of that run.
class MovieGame {
public:
    // Every movie kind gets framesPerSecond × 2 frames, so it lasts two seconds whatever its rate
    // (25 fps gives 50 frames); the two colours make the first second red and the second blue,
    // which the shots at 500 and 1500 ms tell apart.
    explicit MovieGame(MovieRecipe recipe = {}) {
        recipe.frames = recipe.framesPerSecond * m_seconds;
        recipe.colours = {0xFF0000, 0x0000FF};
        std::filesystem::create_directories(m_game);
        EXPECT_TRUE(writeMovie(recipe, m_game + "/movie.mpg"));
    }

    // A green picture of the game's size, `green.bmp`.
    void addGreenPicture() {
        BmpFixture fixture;
        fixture.width = 640;
        fixture.height = 480;
        // Each pixel is the three bytes 0, 0xFF, 0, so the picture is green whether the bitmap's
        // bytes are read in RGB or BGR order.
        for (int i = 0; i < 640 * 480; ++i) fixture.pixels.insert(fixture.pixels.end(), {0, 0xFF, 0});
        writeFile(m_game + "/green.bmp", bmpFile(fixture));
    }

    QeliRun play(const std::string& script, const std::string& input = "") {
        // Both files are rewritten on every call, so one MovieGame can be played more than once
        // with different scripts.
        writeFile(m_game + "/start.qls", script);
        writeFile(m_game + "/input.txt", input);
        return runQeliHeadless(m_game, {"--input", m_game + "/input.txt", "--screenshot-dir", m_scratch.file("shots"),
                                        "--audio-capture", m_scratch.file("sound.wav")});
    }

    // The colour at the centre of a shot, 0xRRGGBB.
    uint32_t shotColour(const std::string& name) {
        auto bytes = platform::readWholeFile(m_scratch.file("shots/" + name + ".png"));
        graphics::Surface frame;
        if (!bytes || !graphics::loadFromMemory(frame, *bytes)) {
            ADD_FAILURE() << name << ".png was not written";
            return 0;
        }
        // Masking off the top byte drops alpha, so a shot compares directly with a plain 0xRRGGBB
        // value.
        return frame.pixel(frame.width() / 2, frame.height() / 2) & 0xFFFFFF;
    }

    // The loudest left-channel sample captured between the two times.
    int loudest(int fromMs, int toMs) {
        std::ifstream in(m_scratch.file("sound.wav"), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto pcm = sound::readWav(bytes);
        if (!pcm) {
            ADD_FAILURE() << "no capture";
            // -1 never equals a loudness the tests expect, so a missing capture makes them fail.
            return -1;
        }
        int most = 0;
        // The capture is read as 16-bit stereo at 44.1 kHz: four bytes per frame, the left sample
        // first and little-endian. Milliseconds become frames by ×441/10, so 500 ms is frame 22
        // 050; the end is capped at the frames captured, so a window past the end of a short
        // capture reads nothing.
        const size_t frames = pcm->bytes.size() / 4;
        for (size_t f = size_t(fromMs) * 441 / 10; f < std::min(frames, size_t(toMs) * 441 / 10); ++f)
            most = std::max(most, std::abs(int(int16_t(pcm->bytes[f * 4] | pcm->bytes[f * 4 + 1] << 8))));
        return most;
    }

private:
    int m_seconds = 2;
    ScratchFolder m_scratch;
    // Declared after m_scratch, so the scratch folder already exists when this initialiser asks it
    // for a path.
    std::string m_game = m_scratch.file("game");
};

// A text that does not parse gives an empty JsonValue, so the comparison fails instead of the test
// crashing.
JsonValue json(const std::string& text) { return parseJson(text).value_or(JsonValue{}); }

// Each of the three 8-bit channels may differ by up to 24, which leaves room for what lossy video
// encoding does to a flat colour.
bool near(uint32_t colour, uint32_t expected) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 24) return false;
    return true;
}

class ShippedMovies : public ::testing::TestWithParam<MovieKind> {};

TEST_P(ShippedMovies, PlayToTheEndWithPicturesAndSound) {
    MovieGame game(GetParam().recipe);
    // The shots at 500 and 1500 ms fall in the red and blue seconds of the movie; the one at 3000
    // ms falls in the Wait after the movie and its fade.
    auto run = game.play("MoviePlay(\"movie.mpg\")\nFlag[1] = 1\nWait(1000)\n",
                         "500 shot first\n1500 shot second\n3000 shot after\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    JsonValue dump = dumpOf(run);
    // Flag 1 being set shows the script went on after the movie, and an empty box list shows the
    // movie opened without an error.
    EXPECT_EQ(dump.members["flags"], json("{\"1\":1}"));
    EXPECT_TRUE(dump.members["boxes"].items.empty()) << dump.members["boxes"].dump();
    // Two seconds of movie (until its sound ends, which may be a tenth of a second after the last
    // picture), half a second of fade, a second of waiting.
    EXPECT_GE(dump.members["virtualTimeMs"].number, 3480);
    EXPECT_LE(dump.members["virtualTimeMs"].number, 3650);
    EXPECT_TRUE(near(game.shotColour("first"), 0xFF0000)) << std::hex << game.shotColour("first");
    EXPECT_TRUE(near(game.shotColour("second"), 0x0000FF)) << std::hex << game.shotColour("second");
    // White is what the game screen shows here, because the script draws nothing.
    EXPECT_EQ(game.shotColour("after"), 0xFFFFFFu) << "the game's picture is back";
    // The window stays clear of the movie's first and last tenth of a second; from 2600 ms, after
    // the movie and its half-second fade, the capture must be silent.
    EXPECT_NEAR(game.loudest(100, 1900), kHalfScale, kHalfScale * 0.2);
    EXPECT_EQ(game.loudest(2600, 3400), 0);
}

INSTANTIATE_TEST_SUITE_P(Movies, ShippedMovies, ::testing::ValuesIn(shippedMovieKinds()),
                         [](const auto& info) { return info.param.name; });

TEST(MoviePlay, AClickSkipsOnlyWhereTheScriptMayBeSkipped) {
    for (int level : {0, 1}) {
        SCOPED_TRACE("skip level " + std::to_string(level));
        MovieGame game;
        auto run = game.play("ScriptSkipMode(" + std::to_string(level) + ")\nMoviePlay(\"movie.mpg\")\nWait(500)\n",
                             "500 click 320 240\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Subtracting the 500 ms Wait leaves the moment at which the movie and its fade ended.
        const double ended = dumpOf(run).members["virtualTimeMs"].number - 500;
        if (level == 0) {
            // At level 0 the click is ignored, so the time is two seconds of movie plus 500 ms of
            // fade.
            EXPECT_NEAR(ended, 2500, 60) << "played to its end and faded";
            continue;
        }
        EXPECT_NEAR(ended, 1000, 20) << "the click at 500 ms, then the fade";
        // Ten steps of 50 ms, each 10 dB down from the movie volume.
        EXPECT_NEAR(game.loudest(505, 545), kHalfScale, kHalfScale * 0.2);
        EXPECT_NEAR(game.loudest(605, 645), kHalfScale / 10, kHalfScale * 0.02);
        EXPECT_LE(game.loudest(905, 945), 10);
        EXPECT_EQ(game.loudest(1010, 1400), 0);
    }
}

TEST(MoviePlay, ThePictureFromBeforeTheMovieComesBackDuringDrawStop) {
    MovieGame game;
    game.addGreenPicture();
    // The green picture is loaded while drawing is stopped. The 2800 ms shot falls in the first
    // Wait, still under DrawStop, and the 3400 ms shot comes after DrawStart and the picture's
    // deletion.
    auto run = game.play("GraphicLoad(1, \"green.bmp\", 0, 0)\nDrawStop()\nMoviePlay(\"movie.mpg\")\nWait(500)\n"
                         "DrawStart()\nGraphicDelete(1)\nWait(500)\n",
                         "1500 shot playing\n2800 shot stopped\n3400 shot started\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(near(game.shotColour("playing"), 0x0000FF)) << std::hex << game.shotColour("playing");
    EXPECT_EQ(game.shotColour("stopped"), 0x00FF00u);
    EXPECT_EQ(game.shotColour("started"), 0xFFFFFFu);
}

TEST(MoviePlay, TheMovieVolumeIsKeptAndSilenceIsSilent) {
    MovieGame game;
    auto run = game.play(
        "Flag[1] = MovieVolumeSet(700)\nFlag[2] = MovieVolumeGet()\nFlag[3] = MovieVolumeGet(5)\nMovieVolumeSet(0)\n"
        "MoviePlay(\"movie.mpg\")\n",
        "1500 shot playing\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Flags 1 and 2 read back the volume that was set, and flag 3 holds what MovieVolumeGet(5)
    // returns. The movie then plays at volume 0: its pictures still show, but the capture stays at
    // exactly 0.
    EXPECT_EQ(dumpOf(run).members["flags"], json("{\"1\":700,\"2\":700,\"3\":5}"));
    EXPECT_TRUE(near(game.shotColour("playing"), 0x0000FF));
    EXPECT_EQ(game.loudest(0, 2500), 0);
}

TEST(MoviePlay, AFileThatCannotBePlayedShowsTheBoxOnce) {
    MovieGame game;
    // One name is a missing file and the other a file that exists but is no movie: start.qls is
    // the script that play() itself writes.
    for (std::string name : {"missing.mpg", "start.qls"}) {
        SCOPED_TRACE(name);
        auto run = game.play("MoviePlay(\"" + name + "\")\nFlag[1] = 1\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        JsonValue dump = dumpOf(run);
        EXPECT_EQ(dump.members["flags"], json("{\"1\":1}"));
        EXPECT_EQ(dump.members["boxes"],
                  json("[{\"answer\":\"OK\",\"buttons\":\"OK\",\"caption\":\"Error\",\"text\":\"DirectShow VideoDecoderError\"}]"));
        // Virtual time stays at 0: a refused movie brings no playback, fade or wait, and the
        // single box is answered at once.
        EXPECT_EQ(dump.members["virtualTimeMs"].number, 0);
    }
}

TEST(MoviePlay, QuittingEndsTheMovie) {
    MovieGame game;
    // The OK answer is queued for the next message box the run shows, and Escape goes in at 500
    // ms.
    auto run = game.play("MoviePlay(\"movie.mpg\")\nFlag[1] = 1\n", "answer OK\n500 key 27\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    JsonValue dump = dumpOf(run);
    EXPECT_EQ(dump.members["ended"].text, "quit");
    // The run ends as a quit well before the two-second movie could finish, and no sound is
    // captured from 1100 ms on.
    EXPECT_LT(dump.members["virtualTimeMs"].number, 1500);
    EXPECT_EQ(game.loudest(1100, 2000), 0);
}

}  // namespace
}  // namespace qeli::testing
