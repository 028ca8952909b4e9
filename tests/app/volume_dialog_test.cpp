// The volume dialog's course: the player's file sets the mixer's lines at start-up, the dialog opens
// at them, a moved slider sets its line at once, and only a changed end is written back. In a
// headless run the menu item opens it, and the policy closes it as it opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/volume_dialog.h"
#include "saved/volume_settings.h"
#include "sound/sound_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"

namespace qeli::testing {
namespace {

using platform::VolumeDialogState;
using sound::MixerLine;

class VolumeDialogTest : public EngineTest {
protected:
    std::string path = (folder.path() / "config/qeli/volume.ini").string();
    sound::SoundSystem sound{files};
    app::VolumeDialog dialog{sound};
};

TEST_F(VolumeDialogTest, OpensAtTheKeptVolumesAndKeepsAChangedEnd) {
    ASSERT_TRUE(saved::writeVolumeSettings(path, saved::VolumeSettings{{700, 300, 0}}));
    dialog.keepIn(path);
    const VolumeDialogState opening = dialog.opening();
    EXPECT_EQ(opening, (VolumeDialogState{{700, 300, 0}}));

    dialog.moved({{700, 300, 900}});
    EXPECT_EQ(sound.lineVolume(MixerLine::Midi), 900);
    EXPECT_EQ(sound.lineVolume(MixerLine::Cd), 300);
    dialog.ended(opening, opening);
    EXPECT_EQ(saved::readVolumeSettings(path).perMille, (std::array<int32_t, 3>{700, 300, 0}));
    dialog.ended(opening, {{700, 300, 900}});
    EXPECT_EQ(saved::readVolumeSettings(path).perMille, (std::array<int32_t, 3>{700, 300, 900}));
}

TEST_F(VolumeDialogTest, WithoutAFileTheVolumesStayFullAndAreNotWritten) {
    dialog.keepIn("");
    EXPECT_EQ(dialog.opening(), (VolumeDialogState{{1000, 1000, 1000}}));
    dialog.moved({{500, 500, 500}});
    dialog.ended({{1000, 1000, 1000}}, {{500, 500, 500}});
    EXPECT_EQ(sound.lineVolume(MixerLine::Wave), 500);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The menu opened at (100, 100): 音量設定 is its 16th row, 352 to 371.
TEST(VolumeDialogRun, TheMenuItemOpensIt) {
    ScratchFolder scratch;
    const std::string game = scratch.file("game");
    std::filesystem::create_directories(game);
    std::ofstream(game + "/start.qls") << "Wait(2000)\n";
    writeFile(scratch.file("input.txt"), std::string_view("500 rclick 100 100\n600 click 150 360\n"));
    auto run = runQeliHeadless(game, {"--input", scratch.file("input.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("qeli: volume dialog [音量設定] 1000 1000 1000 -> OK"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qeli::testing
