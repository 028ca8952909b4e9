// The one notice a run gives when it keeps a player file instead of writing it: the file exists but
// is damaged or foreign, or it is read-only. Shown once, at start-up, as a box (logged on standard
// error when there is no window).
#pragma once

#include <string_view>

namespace qeli::saved {

// `fileName` as the engine names it (Shift-JIS), `why` in English.
void announceDamagedFile(std::string_view fileName, std::string_view why);
void announceReadOnlyFile(std::string_view fileName);

}  // namespace qeli::saved
