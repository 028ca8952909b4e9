// The MIDI player renders into the mixer's MIDI line: the MIDI slider's volume silences it, the other
// lines' volumes do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "sound/midi_player.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/music_writer.h"
#include "support/sound_writer.h"

namespace qeli::testing {
namespace {

// The tests below skip rather than fail when no file exists at this path.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class MidiPlayerTest : public EngineTest {
protected:
    MidiPlayerTest() {
        midi.configure(&rig.mixer, true);
        midi.setSoundFont(kSoundFont);
        // The rig's alsoTick hook is given the player's tick, so the player advances in step with
        // the rig's own time.
        rig.alsoTick = [this](uint32_t ms) { midi.tick(ms); };
    }

    // The largest left sample over [fromMs, toMs).
    int peak(uint32_t fromMs, uint32_t toMs) const {
        int most = 0;
        // Milliseconds become frame indices at 44.1 frames per millisecond, so 100 ms is frame
        // 4410; captured holds interleaved stereo, so frame f's left sample is at f * 2, and at()
        // throws if the range reaches past what was captured.
        for (size_t f = size_t(fromMs) * 441 / 10; f < size_t(toMs) * 441 / 10; ++f)
            most = std::max(most, std::abs(int(rig.captured.at(f * 2))));
        return most;
    }

    SoundRig rig{files};
    sound::MidiPlayer midi{files};
};

TEST_F(MidiPlayerTest, PlaysOnTheMidiLine) {
    if (!std::filesystem::exists(kSoundFont)) GTEST_SKIP() << kSoundFont << " is not installed (scripts/setup)";
    writeFile(folder.path() / "note.mid", midiBytes(60, 2000));
    const struct {
        sound::MixerLine silenced;
        bool heard;
    } cases[] = {{sound::MixerLine::Midi, false}, {sound::MixerLine::Wave, true}, {sound::MixerLine::Cd, true}};
    // Each case sets one line to 0 and the other two to 1000; only the case that silences the MIDI
    // line should leave the note unheard.
    for (const auto& c : cases) {
        for (auto line : {sound::MixerLine::Wave, sound::MixerLine::Cd, sound::MixerLine::Midi})
            rig.mixer.setLineVolume(line, line == c.silenced ? 0 : 1000);
        midi.play("note.mid");
        const uint32_t from = rig.elapsedMs();
        rig.run(500);
        // The first 100 ms after playing starts are left out, and a peak above 300 counts as
        // heard.
        EXPECT_EQ(peak(from + 100, from + 500) > 300, c.heard) << int(c.silenced);
        // Stopping at the end of each case makes the next case start the note again from its
        // beginning.
        midi.stop();
    }
}

}  // namespace
}  // namespace qeli::testing
