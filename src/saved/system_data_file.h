// System.dat and Already.dat as the application shell reads and writes them at start-up, on request
// of the game thread and at shutdown.
#pragma once

#include <string>

namespace qeli::files {
struct EngineSettings;
}

namespace qeli::saved {

struct Preferences;
struct SystemData;
class ReadTextRecord;

// Settles what a killed write left (see files/system_file.h), then reads the file. True when it
// existed and was read. A missing file leaves the defaults (GlobalFlag cleared); a file that exists
// but is not whole leaves them too, is kept as it is and is never written in this run, and the
// player is told once. A read-only file is read and not written.
bool readSystemData(const files::EngineSettings& settings, Preferences& preferences, SystemData& data);
// True when written, and also (without writing) while the file has not been read yet or is kept.
// On failure `failure` receives "<file>: <reason>".
bool writeSystemData(const files::EngineSettings& settings, const Preferences& preferences, SystemData& data,
                     std::string* failure = nullptr);
// The same for Already.dat, only into an empty record; true when the file was read.
bool readAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record);
// True when written, and when the record is empty (then nothing is written).
bool writeAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record);

}  // namespace qeli::saved
