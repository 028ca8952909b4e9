// The volume dialog "音量設定" as the game window runs it: its sliders open at the volumes of the
// mixer's lines (wave output, CD audio, MIDI), each move of a slider sets its line at once, and at
// the end volumes that changed are kept in the player's volume file for the next runs
// (saved/volume_settings.h).
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace qeli::sound {
class SoundSystem;
}

namespace qeli::app {

class VolumeDialog {
public:
    explicit VolumeDialog(sound::SoundSystem& sound) : m_sound(sound) {}

    // Start-up: the volumes kept in the file at `path` are set on the lines, and the dialog keeps
    // them there. An empty path keeps them nowhere, at full volume (headless runs, whose sound must
    // not depend on the player's desktop).
    void keepIn(std::string path);
    // Main thread: shows the dialog until the player ends it.
    void run();

    // The dialog's course apart from its drawing: the positions it opens with, a slider moved, and
    // its end, which writes the file when a position differs from the opening.
    platform::VolumeDialogState opening() const;
    void moved(const platform::VolumeDialogState& state);
    void ended(const platform::VolumeDialogState& opening, const platform::VolumeDialogState& end);

private:
    sound::SoundSystem& m_sound;
    std::string m_path;
};

}  // namespace qeli::app
