#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/lock_folder.h"

namespace qeli::platform {

namespace {

// The name may hold any bytes and run to 260 characters, more than a file name may; the file is named
// by a 64-bit FNV-1a hash of it, and the name itself is written inside for whoever looks.
std::string lockFileName(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "qeli-%016llx.lock", static_cast<unsigned long long>(hash));
    return buffer;
}

// The lock file, never through a link and never anything but a plain file of ours; a file made now
// gets the name written into it, one that exists is left as it is.
int openLockFile(const std::string& path, std::string_view name) {
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ssize_t written = ::write(fd, name.data(), name.size());
        (void)written;
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(path.c_str(), kFlags);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string InstanceLock::pathFor(std::string_view name) {
    std::string path;
    usePrivateLockFolder([&](const std::string& folder) {
        path = folder + "/" + lockFileName(name);
        return true;
    });
    return path;
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name) {
    int fd = -1;
    std::string path;
    usePrivateLockFolder([&](const std::string& folder) {
        path = folder + "/" + lockFileName(name);
        fd = openLockFile(path, name);
        if (fd < 0) std::fprintf(stderr, "qeli: the instance lock %s cannot be used safely; trying elsewhere\n", path.c_str());
        return fd >= 0;
    });
    if (fd < 0) {
        std::fprintf(stderr, "qeli: no private folder for the instance lock; running without it\n");
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1, path));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd, path));
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace qeli::platform
