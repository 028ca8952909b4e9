/*
 * GameFiles keeps the archive index behind a shared pointer guarded by a mutex. Each lookup copies
 * the pointer under the lock and reads without holding it, and reset swaps in an empty list. read
 * tries the archives first, then opens a loose file in the way its LooseFileAccess asks.
 */
#include "files/program_data.h"

#include <algorithm>

#include "files/loose_file_name.h"
#include "files/read_only_file.h"
#include "files/system_file.h"

namespace qeli::files {

std::shared_ptr<ArchiveList> GameFiles::archives() {
    std::lock_guard lock(m_lock);
    return m_archives;
}

void GameFiles::reset() {
    // The new list is built before the lock is taken, so the lock is held only for the swap.
    auto fresh = std::make_shared<ArchiveList>();
    std::lock_guard lock(m_lock);
    m_archives = std::move(fresh);
}

std::optional<FileData> GameFiles::read(std::string_view name, LooseFileAccess access) {
    if (auto data = archives()->read(name)) return data;
    if (access == LooseFileAccess::Retrying) {
        // The retrying path reads through the system-file reader, and its bytes are copied into a
        // zero-terminated FileData.
        auto bytes = readSystemFile(name, false);
        if (!bytes) return std::nullopt;
        FileData data(bytes->size());
        std::copy(bytes->begin(), bytes->end(), data.begin());
        return data;
    }
    ReadOnlyFile file;
    bool open = access == LooseFileAccess::PromptLimited ? file.openLimited(name, true) : file.open(name, false);
    if (!open) return std::nullopt;
    return file.readWhole();
}

bool GameFiles::holdsGame() { return inArchives(kStartScript) || findLooseFile(kStartScript); }

}  // namespace qeli::files
