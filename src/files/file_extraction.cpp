/*
 * Copies archive files onto disk in three steps. readForExtraction reads from the archives only
 * and shows a warning box when the name is missing. extractionPathInGameFolder turns a game name
 * into a path after refusing names that could leave the game folder. writeExtractedFile then
 * writes the bytes over any file already at that path.
 */
#include "files/file_extraction.h"

#include <span>

#include "files/loose_file_name.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::files {

std::optional<FileData> readForExtraction(GameFiles& files, std::string_view name) {
    if (auto data = files.readFromArchives(name)) return data;
    platform::showMessageBox("ComponentFile Access Error", "filename:" + platform::cp932ToUtf8(name) + "\n",
                             platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    return std::nullopt;
}

std::optional<std::filesystem::path> extractionPathInGameFolder(std::string_view outputName) {
    auto components = splitGameName(outputName);
    // A leading "/" component marks an absolute name, and an empty list means the name names
    // nothing.
    if (components.empty() || components.front() == "/") return std::nullopt;
    for (const std::string& component : components)
        if (component == ".." || component.find(':') != std::string::npos) return std::nullopt;
    return looseFilePathForWriting(outputName);
}

bool writeExtractedFile(const std::filesystem::path& path, const FileData& data) {
    std::error_code ec;
    // A directory at the path is refused rather than replaced.
    if (std::filesystem::is_directory(path, ec)) return false;
    return platform::replaceFileContents(path.string(), std::span<const uint8_t>(data.data(), data.size())) == 0;
}

}  // namespace qeli::files
