// The game window's host: what the game thread asks of the game window and of the player's files,
// run on the main thread through the call queue with typed arguments.
#pragma once

#include "script/services.h"

namespace qeli::files {
struct EngineSettings;
}
namespace qeli::saved {
struct Preferences;
struct SystemData;
class ReadTextRecord;
}  // namespace qeli::saved

namespace qeli::app {

class classMainWindow;

class GameHost final : public script::GameWindowHost {
public:
    struct PlayerFiles {
        const files::EngineSettings& settings;
        const saved::Preferences& preferences;
        saved::SystemData& system;
        saved::ReadTextRecord& readText;
    };

    GameHost(classMainWindow& window, PlayerFiles files) : m_window(window), m_files(files) {}

    void returnToTitle(bool noQuestion) override;
    void close() override;
    bool confirm(script::ConfirmKind kind, const std::string& caption, const std::string& text) override;
    bool writeSystemData() override;
    bool writeAlreadyData() override;

private:
    classMainWindow& m_window;
    PlayerFiles m_files;
};

}  // namespace qeli::app
