// The game's engine settings file, default.ini.
#pragma once

namespace qeli::files {

struct EngineSettings;
class GameFiles;

// Reads default.ini (archives first, then the game folder) into the settings; false when there is none,
// and then every default stands.
bool readSettingsFile(GameFiles& files, EngineSettings& settings);

}  // namespace qeli::files
