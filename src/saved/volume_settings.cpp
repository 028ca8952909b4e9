/*
 * Reads and writes the three per-mille volumes as a small key-value text file. parseVolumeSettings
 * splits the text at CR or LF and hands each piece to applyLine, which matches the key against
 * kKeys and stores the first value, clamped, in the matching slot. volumeSettingsText writes the
 * same keys back in the same order. readVolumeSettings falls back to the defaults when the file
 * cannot be read, and writeVolumeSettings makes the folder before it replaces the file.
 */
#include "saved/volume_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "files/name_folding.h"
#include "files/settings_text.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"
#include "platform/user_folders.h"

namespace qeli::saved {

namespace {

// A key's index is its slot in perMille, so this order ties the file's keys to the array for both
// reading and writing.
constexpr const char* kKeys[] = {"Wave", "CD", "MIDI"};

std::optional<int32_t> volumeValue(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int32 is out of range rather than invalid, so its sign picks the end:
    // "-99999999999" gives 0 and "99999999999" gives 1000.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? 0 : 1000;
    // Text that does not begin with a number changes nothing, but trailing text after the digits
    // is accepted, so "500x" reads as 500.
    if (error != std::errc()) return std::nullopt;
    // For example, "1500" becomes 1000 and "-3" becomes 0.
    return std::clamp(value, 0, 1000);
}

void applyLine(std::string_view raw, VolumeSettings& settings) {
    auto line = files::splitSettingsLine(raw);
    if (!line || line->values.empty()) return;
    // Lines are applied in order, so a key repeated later in the file overrides the earlier line.
    for (size_t i = 0; i < settings.perMille.size(); ++i) {
        if (!files::equalFoldedCp932(line->key, kKeys[i])) continue;
        if (auto value = volumeValue(line->values.front())) settings.perMille[i] = *value;
    }
}

}  // namespace

VolumeSettings parseVolumeSettings(std::string_view text) {
    VolumeSettings settings;
    while (!text.empty()) {
        // With no newline left, find_first_of gives npos, so min makes the rest of the text the
        // last line; CRLF also yields an empty piece between the two characters.
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        applyLine(text.substr(0, end), settings);
        // Drops the line and its one separator; min stops the last line, which has no separator,
        // from stepping past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return settings;
}

std::string volumeSettingsText(const VolumeSettings& settings) {
    std::string text = "// qeli's volumes, set in its 音量設定 dialog: per mille, 0 silent ... 1000 full\n";
    for (size_t i = 0; i < settings.perMille.size(); ++i)
        text += std::string(kKeys[i]) + " = " + std::to_string(settings.perMille[i]) + "\n";
    return text;
}

std::string volumeSettingsPath() {
    const std::string folder = platform::userConfigFolder();
    return folder.empty() ? std::string() : folder + "/qeli/volume.ini";
}

VolumeSettings readVolumeSettings(const std::string& path) {
    auto bytes = platform::readWholeFile(path);
    // A missing or unreadable file gives all three volumes at 1000.
    if (!bytes) return {};
    return parseVolumeSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool writeVolumeSettings(const std::string& path, const VolumeSettings& settings) {
    std::error_code ignored;
    // A failure to make the folder is ignored here; it then shows up as the error of
    // replaceFileContents.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string text = volumeSettingsText(settings);
    const int error = platform::replaceFileContents(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (error != 0)
        std::fprintf(stderr, "qeli: the volumes could not be kept in %s: %s\n", platform::escapeForTerminal(path).c_str(),
                     std::strerror(error));
    return error == 0;
}

}  // namespace qeli::saved
