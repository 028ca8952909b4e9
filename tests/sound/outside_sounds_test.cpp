// Sounds made elsewhere (Debian's sound themes: Ogg Vorbis and 48 kHz mono WAV) play at their own
// level: the mixed output has the loudness of the file's own samples, through the rate conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/engine_fixture.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

// RMS of little-endian 16-bit samples taken every stride bytes; with stride equal to the block
// alignment, only the first channel of each frame is counted.
double rootMeanSquare16(std::span<const uint8_t> bytes, size_t stride) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += stride, ++count) {
        double s = int16_t(bytes[i] | bytes[i + 1] << 8);
        sum += s * s;
    }
    return std::sqrt(sum / double(count));
}

class OutsideSoundsTest : public EngineTest {};

TEST_F(OutsideSoundsTest, PlayAtTheirOwnLevel) {
    const char* paths[] = {"/usr/share/sounds/freedesktop/stereo/bell.oga", "/usr/share/sounds/alsa/Front_Center.wav"};
    for (const char* path : paths) {
        // GTEST_SKIP ends the test where it stands, so a missing file also skips every path after
        // it.
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (scripts/setup)";
        std::filesystem::copy_file(path, folder.path() / "outside");
        SoundRig rig{files};
        sound::SoundObject& sound = rig.manager.getOrCreate(1);
        rig.manager.load(sound, "outside");
        rig.manager.play(sound);
        ASSERT_EQ(rig.manager.state(sound), 1) << path;
        const sound::Segment& segment = sound.segments.front();
        // The loudness of the decoded file's own samples, measured before any rate conversion.
        double own = rootMeanSquare16(segment.pcm.bytes, size_t(segment.pcm.format.blockAlign()));
        // The sound's length in milliseconds plus 500 ms, so the whole sound has been mixed before
        // the capture is measured.
        rig.run(uint32_t(segment.pcm.bytes.size() * 1000 / (size_t(segment.pcm.format.blockAlign()) *
                                                             size_t(segment.pcm.format.sampleRate))) + 500);
        std::span<const int16_t> mixed(rig.captured);
        double sum = 0;
        // Sums the left channel of the whole capture; the silent frames after the sound add
        // nothing to the sum.
        for (size_t f = 0; f < mixed.size() / 2; ++f) sum += double(mixed[f * 2]) * mixed[f * 2];
        // The sound's length in output frames: a 48 kHz file of 48,000 frames becomes 44,100
        // frames at 44.1 kHz, so the mixed RMS is taken over the same span as the file's own.
        double frames = double(segment.pcm.bytes.size()) / segment.pcm.format.blockAlign() * 44'100 /
                        segment.pcm.format.sampleRate;
        // The mixed loudness may differ from the file's own by at most 3%.
        EXPECT_NEAR(std::sqrt(sum / frames), own, own * 0.03) << path;
        // copy_file fails by default when its target exists, so the copy is removed before the
        // next path is copied to the same name.
        std::filesystem::remove(folder.path() / "outside");
    }
}

}  // namespace
}  // namespace qeli::testing
