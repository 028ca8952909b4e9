// Plain file-system access for the engine: whole-file reads, the current directory, safe replacing
// writes. Name mapping of game files (Shift-JIS, backslashes, letter case) builds on this.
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

// Which file a name or an open stream refers to: two names are one file when their identities match,
// whatever links or spellings lead there.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The file open in the stream; null when the system cannot say.
std::optional<FileIdentity> fileIdentity(std::FILE* file);
// The file the path names, links followed; null when there is none.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

enum class WriteBelowStatus {
    Written,
    SymbolicLink,  // a component is a symbolic link: not followed
    NotAFile,      // the name holds something other than a plain file
    Protected,     // the name is one of the protected files
    OtherLinks,    // the file has other names (hard links) that writing would change too
    Failed,        // the system refused; see the error
};
struct WriteBelowResult {
    WriteBelowStatus status = WriteBelowStatus::Failed;
    int error = 0;              // errno, for Failed
    size_t protectedIndex = 0;  // which of the protected files, for Protected
};
// Writes `bytes` as the file named by the path components below the folder `root`, creating missing
// folders. Below `root` no symbolic link is followed, a new file is created exclusively, and an
// existing one is written only when it is a plain file with no other name that is none of
// `protectedFiles`; otherwise nothing is written.
WriteBelowResult writeFileBelow(const std::filesystem::path& root, std::span<const std::string> components,
                                std::span<const uint8_t> bytes, std::span<const FileIdentity> protectedFiles);

}  // namespace qeli::platform
