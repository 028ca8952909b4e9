// System.dat and Already.dat as the application shell reads and writes them at start-up, on request
// of the game thread and at shutdown; their folder and the write policy come from default.ini.
#pragma once

namespace qeli::files {
struct EngineSettings;
}

namespace qeli::saved {

struct Preferences;
struct SystemData;
class ReadTextRecord;

// True when the file existed and was read; a missing or unreadable file leaves the defaults (and
// GlobalFlag cleared).
bool readSystemData(const files::EngineSettings& settings, Preferences& preferences, SystemData& data);
// True when written, and also (without writing) while the file has not been read yet, so that a
// failed read never overwrites the player's file.
bool writeSystemData(const files::EngineSettings& settings, const Preferences& preferences, SystemData& data);
// Only into an empty record; true when the file was read.
bool readAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record);
// True when written, and when the record is empty (then nothing is written).
bool writeAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record);

}  // namespace qeli::saved
