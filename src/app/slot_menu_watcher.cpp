#include "app/slot_menu_watcher.h"

#include <array>
#include <chrono>
#include <thread>

#include "app/popup_menu.h"
#include "files/file_utilities.h"
#include "files/loose_file_name.h"
#include "platform/directory_watch.h"
#include "platform/main_thread.h"
#include "platform/text_encoding.h"
#include "saved/slot_file.h"
#include "saved/slot_summary.h"

namespace qeli::app {

namespace {

// Stop requests are seen within this time.
constexpr uint32_t kWatchSliceMs = 100;
constexpr int kPollSlices = 10;
// The original compared the entries' first 32 bytes to decide whether to touch the menu.
constexpr size_t kComparedBytes = 32;

// Local calendar time from the original system's file time (100 ns units since 1601, local time).
std::optional<std::tm> localTime(uint64_t fileTime) {
    constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    auto seconds = static_cast<std::time_t>(static_cast<int64_t>(fileTime / 10'000'000) - kSecondsFrom1601To1970);
    std::tm calendar{};
    if (!gmtime_r(&seconds, &calendar)) return std::nullopt;
    return calendar;
}

}  // namespace

SlotEntry readSlotEntry(const std::string& saveFolder, int slot) {
    const std::string name = saved::slotFileName(saveFolder, slot);
    auto times = files::fileTimes(name);
    std::optional<std::tm> written;
    if (times) written = localTime(times->lastWrite);
    // The menu shows text as the desktop does; the comment is the game's own encoding.
    std::string comment = times ? platform::cp932ToUtf8(saved::readSlotComment(name).value_or("")) : "";
    return {slot, slotEntryText(slot, times.has_value(), written, comment), times.has_value()};
}

void SlotMenuWatcher::start(const std::string& saveFolder, ChangeHandler changed) {
    std::string folder = saveFolder.empty() ? "." : files::looseFilePathForWriting(saveFolder).string();
    m_handler = std::make_shared<ChangeHandler>(std::move(changed));
    std::weak_ptr<ChangeHandler> handler = m_handler;
    m_thread.start([saveFolder, folder, handler](platform::ThreadObject& self) {
        auto watch = platform::DirectoryWatch::open(folder);
        std::array<std::string, kSlotMenuEntries> shown;
        for (;;) {
            for (int slot = 1; slot <= kSlotMenuEntries; ++slot) {
                SlotEntry entry = readSlotEntry(saveFolder, slot);
                std::string head = entry.text.substr(0, kComparedBytes);
                if (head == shown[slot - 1]) continue;
                shown[slot - 1] = head;
                platform::postToMainThread([handler, entry] {
                    if (auto changed = handler.lock()) (*changed)(entry);
                });
            }
            // A folder that cannot be watched is read again every second instead.
            for (int slice = 0; !self.stopRequested(); ++slice) {
                if (watch ? watch->waitForChange(kWatchSliceMs) : slice >= kPollSlices) break;
                if (!watch) std::this_thread::sleep_for(std::chrono::milliseconds(kWatchSliceMs));
            }
            if (self.stopRequested()) return;
        }
    });
}

void SlotMenuWatcher::stop() {
    m_thread.stop();
    m_handler.reset();
}

}  // namespace qeli::app
