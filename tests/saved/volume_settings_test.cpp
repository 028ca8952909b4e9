// The player's volume file: what a hand-edited file gives, and a file written (with its folder) and
// read back in the settings folder the environment names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "saved/volume_settings.h"
#include "support/engine_fixture.h"

namespace qeli::testing {
namespace {

// The cases trace the parse rules. Keys match in any case, and both CR LF and LF end a line.
// Values are clamped to 0..1000, so 2000 gives 1000, -5 gives 0 and 99999999999 gives 1000. A key
// with a word or no value, an unknown key, and a line opening with "//" all leave the default
// 1000. Text after the number is dropped, so "1 2 3" gives 1 and "300 // quieter" gives 300.
TEST(VolumeSettings, ReadsWhatThePlayerWrote) {
    const struct {
        const char* text;
        std::array<int32_t, 3> perMille;
    } cases[] = {
        {"", {1000, 1000, 1000}},
        {"Wave = 500\r\nCD=250\nmidi = 0", {500, 250, 0}},
        {"wave = 2000\nCD = -5\nMIDI = 99999999999", {1000, 0, 1000}},
        {"Wave = loud\nCD\nMIDI = 300 // quieter\nVoice = 10", {1000, 1000, 300}},
        {"// Wave = 0\nCD = 1 2 3", {1000, 1, 1000}},
    };
    for (const auto& c : cases) EXPECT_EQ(saved::parseVolumeSettings(c.text).perMille, c.perMille) << c.text;
}

TEST(VolumeSettings, AreKeptInTheSettingsFolder) {
    ScratchFolder scratch;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // The override lasts only while volumeSettingsPath reads it. The earlier value is put back, or
    // the variable unset, before any check, so even a failing expectation leaves the environment
    // as other tests found it.
    setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
    const std::string path = saved::volumeSettingsPath();
    saved ? setenv("XDG_CONFIG_HOME", saved->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(path, scratch.file("qeli/volume.ini"));
    // A path with nothing written to it yet reads as the default settings.
    EXPECT_EQ(saved::readVolumeSettings(path), saved::VolumeSettings{});
    const saved::VolumeSettings chosen{{250, 0, 1000}};
    // The write has to create the qeli folder inside the scratch folder as well as the file
    // itself.
    ASSERT_TRUE(saved::writeVolumeSettings(path, chosen));
    EXPECT_EQ(saved::readVolumeSettings(path), chosen);
}

}  // namespace
}  // namespace qeli::testing
