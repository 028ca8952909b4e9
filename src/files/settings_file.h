// The game's engine settings file, default.ini.
#pragma once

namespace qeli::files {

struct EngineSettings;

// Reads default.ini (archives first, then the game folder) into the settings; false when there is none,
// and then every default stands.
bool readSettingsFile(EngineSettings& settings);

}  // namespace qeli::files
