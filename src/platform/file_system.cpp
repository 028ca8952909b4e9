#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qeli::platform {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::FILE* openFileForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string currentDirectory() {
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    return ec ? std::string() : path.string();
}

bool changeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

namespace {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeEpochSeconds = 11644473600ull;

uint64_t localFileTime(struct timespec t) {
    std::tm local{};
    time_t seconds = t.tv_sec;
    long offset = ::localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    int64_t shifted = static_cast<int64_t>(t.tv_sec) + offset + static_cast<int64_t>(kFileTimeEpochSeconds);
    if (shifted < 0) return 0;
    return static_cast<uint64_t>(shifted) * 10'000'000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
}

// The permission bits a replacement takes over from the file it replaces; 0644 for a new file.
mode_t modeToKeep(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
}

// Writes a whole new file at `temporary` and flushes it to the disk; 0 or the errno value.
int writeTemporary(const std::string& temporary, std::span<const uint8_t> bytes, mode_t mode) {
    // A leftover of a killed write is replaced; O_EXCL and O_NOFOLLOW never write through a link
    // planted under the temporary name.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    errno = 0;
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && written) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace

int replaceFileContents(const std::string& path, std::span<const uint8_t> bytes, const std::string& backup) {
    const std::string temporary = path + ".tmp";
    if (!backup.empty()) {
        // A second name for the old file, kept until the new one is in place: no copy, no space.
        // Where the file system has no hard links the rename alone keeps the old file whole.
        ::unlink(backup.c_str());
        (void)::link(path.c_str(), backup.c_str());
    }
    if (int error = writeTemporary(temporary, bytes, modeToKeep(path)); error != 0) return error;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(std::filesystem::path(path).parent_path().string());
    if (!backup.empty()) ::unlink(backup.c_str());
    return 0;
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // No write bit at all is the read-only attribute, which holds even for the superuser.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return errno;
    syncFolder(std::filesystem::path(to).parent_path().string());
    return 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<FileTimes> fileTimes(const std::string& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
    auto toTimespec = [](const struct statx_timestamp& t) { return timespec{t.tv_sec, t.tv_nsec}; };
    FileTimes times;
    times.creation = localFileTime(toTimespec((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime));
    times.lastAccess = localFileTime(toTimespec(st.stx_atime));
    times.lastWrite = localFileTime(toTimespec(st.stx_mtime));
    return times;
}

}  // namespace qeli::platform

namespace qeli::platform {

namespace {

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, so that a failure of the last write is seen; 0 or errno.
    int close() {
        int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

WriteBelowResult failure(int error) {
    if (error == ELOOP) return {WriteBelowStatus::SymbolicLink};
    // A folder, or a named pipe or socket with no one at the other end.
    if (error == EISDIR || error == ENXIO) return {WriteBelowStatus::NotAFile};
    return {WriteBelowStatus::Failed, error};
}

// The folder a component names inside `parent`, created when missing, never reached through a link
// (errno ELOOP for a link).
Descriptor openFolderBelow(int parent, const std::string& name) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return Descriptor(-1);
    Descriptor folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    // A link to a folder is reported as "not a folder" by the open.
    if (!folder.valid() && errno == ENOTDIR && ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        errno = ELOOP;
    return folder;
}

// Opens the file to write: created when missing; an existing one is checked before it is truncated.
WriteBelowResult openOutput(int folder, const std::string& name, std::span<const FileIdentity> protectedFiles,
                            int& fd) {
    fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return {WriteBelowStatus::Written};
    if (errno != EEXIST) return failure(errno);
    // Non-blocking, so that a named pipe planted here cannot hold the open.
    fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failure(errno);
    if (!S_ISREG(st.st_mode)) return {WriteBelowStatus::NotAFile};
    for (size_t i = 0; i < protectedFiles.size(); ++i)
        if (protectedFiles[i] == identityOf(st)) return {WriteBelowStatus::Protected, 0, i};
    if (st.st_nlink > 1) return {WriteBelowStatus::OtherLinks};
    if (::ftruncate(fd, 0) != 0) return failure(errno);
    return {WriteBelowStatus::Written};
}

}  // namespace

std::optional<FileIdentity> fileIdentity(std::FILE* file) {
    struct stat st {};
    if (!file || ::fstat(::fileno(file), &st) != 0) return std::nullopt;
    return identityOf(st);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return identityOf(st);
}

WriteBelowResult writeFileBelow(const std::filesystem::path& root, std::span<const std::string> components,
                                std::span<const uint8_t> bytes, std::span<const FileIdentity> protectedFiles) {
    if (components.empty()) return failure(EINVAL);
    Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return failure(errno);
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        Descriptor inner = openFolderBelow(folder.get(), components[i]);
        if (!inner.valid()) return failure(errno);
        folder = std::move(inner);
    }
    int fd = -1;
    WriteBelowResult opened = openOutput(folder.get(), components.back(), protectedFiles, fd);
    Descriptor output(fd);
    if (opened.status != WriteBelowStatus::Written) return opened;
    if (!writeAll(output.get(), bytes)) return failure(errno ? errno : EIO);
    int closed = output.close();
    return closed == 0 ? WriteBelowResult{WriteBelowStatus::Written} : failure(closed);
}

}  // namespace qeli::platform
