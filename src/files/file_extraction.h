// Copying a file out of the game's archives onto the player's disk (a wallpaper, a bonus file): what
// is read, where it may be written, and the write itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "files/file_data.h"
#include "files/program_data.h"

namespace qeli::files {

// The file from the archives only; a name no archive holds shows "ComponentFile Access Error" and
// gives nothing (a loose file of that name is not extracted).
std::optional<FileData> readForExtraction(GameFiles& files, std::string_view name);

// Where an output name the game gives (Shift-JIS, backslashes) is written: inside the game folder.
// Null for a name that would leave it (an absolute path, a drive, a ".." component) or names nothing.
std::optional<std::filesystem::path> extractionPathInGameFolder(std::string_view outputName);

// Writes the bytes as the whole file, replacing one of that name; false when it cannot be written.
bool writeExtractedFile(const std::filesystem::path& path, const FileData& data);

}  // namespace qeli::files
