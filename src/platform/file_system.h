// Plain file-system access for the engine: whole-file reads, the current directory, the user's
// runtime folder. Name mapping of game files (Shift-JIS, backslashes, letter case) builds on this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qeli::platform {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);
// A binary read-only stream over a file named by a host path; null (errno set) when it cannot be opened.
std::FILE* openFileForReading(const std::filesystem::path& path);
bool fileExists(const std::string& path);
std::string currentDirectory();
bool changeDirectory(const std::string& path);
// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under the temporary folder).
std::string runtimeDirectory();

// Writes the bytes to `path` + ".tmp", flushes it to the disk and renames it over `path`, then
// flushes the folder, so the old contents survive any failure or kill. The new file keeps the old
// one's permissions. With a `backup` name, that name is a hard link to the old file during the write
// (no copy, no extra space) and is removed after success; a failed write leaves it. 0, or the errno
// value of the failure.
int replaceFileContents(const std::string& path, std::span<const uint8_t> bytes, const std::string& backup = {});
// Flushes a folder's entries (a rename or a removal in it) to the disk; "" is the current folder.
bool syncFolder(const std::string& folder);
// A plain file that may not be written: no write permission bit, or none for this user.
bool isReadOnlyFile(const std::string& path);
// Renames and flushes the folder; 0 or the errno value.
int renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);

// A file's times in the original system's units (100 ns since 1601-01-01, local time). Creation is
// the birth time where the file system keeps one, else the last status change.
struct FileTimes {
    uint64_t creation = 0;
    uint64_t lastAccess = 0;
    uint64_t lastWrite = 0;
};
std::optional<FileTimes> fileTimes(const std::string& path);

}  // namespace qeli::platform
