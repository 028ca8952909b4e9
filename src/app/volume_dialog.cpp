/*
 * Slider i of the dialog always stands for mixer line kLines[i]. The volumes read from the file
 * are set on the lines through moved, as a slider move would set them. run feeds every move and
 * then the final positions to moved, and ended writes the file only when the positions changed.
 */
#include "app/volume_dialog.h"

#include "platform/system_dialogs.h"
#include "saved/volume_settings.h"
#include "sound/sound_system.h"

namespace qeli::app {

namespace {

constexpr sound::MixerLine kLines[] = {sound::MixerLine::Wave, sound::MixerLine::Cd, sound::MixerLine::Midi};

}  // namespace

void VolumeDialog::keepIn(std::string path) {
    m_path = std::move(path);
    if (m_path.empty()) return;
    const saved::VolumeSettings kept = saved::readVolumeSettings(m_path);
    // The volumes read from the file are applied to the lines at once.
    moved(platform::VolumeDialogState{kept.perMille});
}

void VolumeDialog::run() {
    const platform::VolumeDialogState open = opening();
    const platform::VolumeDialogState end =
        platform::showVolumeDialog(open, [this](const platform::VolumeDialogState& state) { moved(state); });
    // The final positions are applied again, in case they differ from the last move reported.
    moved(end);
    ended(open, end);
}

platform::VolumeDialogState VolumeDialog::opening() const {
    platform::VolumeDialogState state;
    for (size_t i = 0; i < state.positions.size(); ++i) state.positions[i] = m_sound.lineVolume(kLines[i]);
    return state;
}

void VolumeDialog::moved(const platform::VolumeDialogState& state) {
    for (size_t i = 0; i < state.positions.size(); ++i) m_sound.setLineVolume(kLines[i], state.positions[i]);
}

void VolumeDialog::ended(const platform::VolumeDialogState& opening, const platform::VolumeDialogState& end) {
    // No write without a path, or when every position equals its opening value.
    if (m_path.empty() || end == opening) return;
    saved::writeVolumeSettings(m_path, saved::VolumeSettings{end.positions});
}

}  // namespace qeli::app
