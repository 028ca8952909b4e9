// The volumes the player sets in the volume dialog, kept between runs in a file of the player's own
// for every game, as the system's mixer kept them: `$XDG_CONFIG_HOME/qeli/volume.ini`
// (~/.config/qeli/volume.ini), lines of `Key = value` as in default.ini, with `//` comments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qeli::saved {

// Per mille, 0..1000, in the order of the mixer's lines: wave output, CD audio, MIDI.
struct VolumeSettings {
    std::array<int32_t, 3> perMille{1000, 1000, 1000};
    bool operator==(const VolumeSettings&) const = default;
};

// The keys `Wave`, `CD` and `MIDI` in any letter case; a value out of range is clamped, a line that
// holds no number changes nothing, other keys are passed over.
VolumeSettings parseVolumeSettings(std::string_view text);
std::string volumeSettingsText(const VolumeSettings& settings);

// The file's path; empty when the player has no settings folder.
std::string volumeSettingsPath();
// Full volumes when the file is missing or cannot be read.
VolumeSettings readVolumeSettings(const std::string& path);
// Replaces the file whole, making its folder; a failure is a line on stderr.
bool writeVolumeSettings(const std::string& path, const VolumeSettings& settings);

}  // namespace qeli::saved
