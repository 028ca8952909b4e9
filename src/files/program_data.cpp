#include "files/program_data.h"

#include "files/read_only_file.h"

namespace qeli::files {

std::shared_ptr<ArchiveList> GameFiles::archives() {
    std::lock_guard lock(m_lock);
    return m_archives;
}

void GameFiles::reset() {
    auto fresh = std::make_shared<ArchiveList>();
    std::lock_guard lock(m_lock);
    m_archives = std::move(fresh);
}

std::optional<FileData> GameFiles::read(std::string_view name, LooseFileAccess access) {
    if (auto data = archives()->read(name)) return data;
    ReadOnlyFile file;
    bool open = access == LooseFileAccess::PromptLimited ? file.openLimited(name, true) : file.open(name, false);
    if (!open) return std::nullopt;
    return file.readWhole();
}

}  // namespace qeli::files
