// Reading the game's data files by the names its scripts use (Shift-JIS, backslashes): from the
// archives first, then from a loose file in the game folder. One per engine; any thread may read.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "files/archives.h"
#include "files/file_data.h"

namespace qeli::files {

// How a loader opens the loose file when no archive holds the name.
enum class LooseFileAccess {
    Plain,           // no box (scripts, settings, cursors, sounds)
    PromptLimited,   // at most 2147483647 bytes, with the Retry/Cancel box (graphics, minigame charts)
    Retrying,        // 10 attempts, then the Abort/Retry/Ignore box of the system files (scripts)
};

// The script every game starts with.
inline constexpr std::string_view kStartScript = "start.qls";

class GameFiles {
public:
    // The whole file, or nothing when it is in no archive and cannot be read from disk.
    std::optional<FileData> read(std::string_view name, LooseFileAccess access = LooseFileAccess::Plain);
    bool inArchives(std::string_view name) { return archives()->contains(name); }
    // The file from the archives alone, never a loose file.
    std::optional<FileData> readFromArchives(std::string_view name) { return archives()->read(name); }
    // The current directory holds a game: its start script, in an archive or as a loose file.
    bool holdsGame();
    // Forgets every index, so that the next lookup reads the archives of the current directory
    // afresh (tests, and tools that change the game folder).
    void reset();

private:
    // A reset while another thread reads keeps the old list alive until that read ends.
    std::shared_ptr<ArchiveList> archives();

    std::mutex m_lock;
    std::shared_ptr<ArchiveList> m_archives = std::make_shared<ArchiveList>();
};

}  // namespace qeli::files
