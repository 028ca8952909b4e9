/*
 * Lets each archive load its index lazily, and lets the archive list search the archives in a
 * fixed order. `index` loads once under std::call_once, `read` looks a name up and then reopens
 * the file to read that entry's bytes, and `ArchiveList` asks each archive in kArchiveSearchOrder
 * until one returns data.
 */
#include "files/archives.h"

#include <memory>

#include "files/read_only_file.h"

namespace qeli::files {

const ArchiveIndex& Archive::index() {
    // Concurrent first callers wait for the single load; if the file cannot be opened, m_index
    // stays empty for good.
    std::call_once(m_loaded, [this] {
        ReadOnlyFile file;
        if (file.open(m_fileName, false)) m_index = readArchiveIndex(file);
    });
    return m_index;
}

std::optional<FileData> Archive::read(std::string_view name) {
    const ArchiveEntry* entry = index().find(name);
    if (!entry) return std::nullopt;
    ReadOnlyFile file;
    if (!file.open(m_fileName, false)) return std::nullopt;
    return readArchiveEntry(file, *entry);
}

ArchiveIndex readArchiveIndex(ReadOnlyFile& file) {
    int64_t fileSize = file.size();
    if (fileSize < 0) return {};
    auto source = [&](uint64_t offset, uint64_t count) -> std::optional<std::vector<uint8_t>> {
        // The bounds check is written as a subtraction so that offset + count cannot overflow.
        if (offset > static_cast<uint64_t>(fileSize) || count > static_cast<uint64_t>(fileSize) - offset)
            return std::nullopt;
        std::vector<uint8_t> bytes(count);
        if (!file.seek(static_cast<int64_t>(offset), SeekOrigin::Begin) || !file.readExactly(bytes))
            return std::nullopt;
        return bytes;
    };
    return readArchiveIndex(source, static_cast<uint64_t>(fileSize));
}

std::optional<FileData> readArchiveEntry(ReadOnlyFile& file, const ArchiveEntry& entry) {
    // A failed seek or short read yields null instead of partial data.
    if (!file.seek(entry.dataOffset, SeekOrigin::Begin)) return std::nullopt;
    // The index reader checked the range against the file's size, so this allocation is bounded by it.
    FileData data(entry.dataSize);
    if (!file.readExactly({data.data(), data.size()})) return std::nullopt;
    return data;
}

ArchiveList::ArchiveList() {
    for (size_t i = 0; i < m_archives.size(); ++i) m_archives[i] = std::make_unique<Archive>(kArchiveSearchOrder[i]);
}

// A name whose archive fails to reopen or read moves on to the next archive, so a later archive
// can answer.
std::optional<FileData> ArchiveList::read(std::string_view name) {
    for (auto& archive : m_archives)
        if (auto data = archive->read(name)) return data;
    return std::nullopt;
}

// Consults only the indexes, so it can report a name that read then fails to load.
bool ArchiveList::contains(std::string_view name) {
    for (auto& archive : m_archives)
        if (archive->contains(name)) return true;
    return false;
}

}  // namespace qeli::files
