/*
 * Builds the size dialog's opening state from the preferences and the reported modes, shows it,
 * and writes the player's choice back. The selected index counts into listedDisplaySizes of the
 * modes. Opening and accepting must therefore be given the same mode list for an index to mean the
 * same size.
 */
#include "app/display_size_dialog.h"

#include <string>

#include "platform/system_dialogs.h"

namespace qeli::app {

std::vector<platform::DisplayMode> listedDisplaySizes(const std::vector<platform::DisplayMode>& modes) {
    std::vector<platform::DisplayMode> listed;
    for (const platform::DisplayMode& mode : modes) {
        if (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 24 && mode.bitsPerPixel != 32) continue;
        // Only a repeat of the size just listed is dropped. A size reported again after some other
        // size appears twice in the list.
        if (!listed.empty() && listed.back().width == mode.width && listed.back().height == mode.height) continue;
        listed.push_back(mode);
    }
    return listed;
}

platform::DisplaySizeDialogState displaySizeDialogOpening(const std::vector<platform::DisplayMode>& modes,
                                                          const saved::Preferences& preferences) {
    platform::DisplaySizeDialogState state;
    const int32_t mode = preferences.displaySizeMode;
    // A stored mode outside 0 to 2 leaves the dialog state's own default check.
    if (mode >= 0 && mode <= 2) state.checkedMode = mode;
    for (const platform::DisplayMode& size : listedDisplaySizes(modes)) {
        // When a size is listed twice, the later entry ends up selected.
        if (size.width == preferences.chosenDisplayWidth && size.height == preferences.chosenDisplayHeight)
            state.selected = static_cast<int>(state.entries.size());
        state.entries.push_back(std::to_string(size.width) + "×" + std::to_string(size.height));
    }
    return state;
}

void acceptDisplaySizeDialog(const platform::DisplaySizeDialogState& state,
                             const std::vector<platform::DisplayMode>& modes, saved::Preferences& preferences) {
    // A checked mode outside 0 to 2 keeps the stored mode.
    if (state.checkedMode >= 0 && state.checkedMode <= 2) preferences.displaySizeMode = state.checkedMode;
    const std::vector<platform::DisplayMode> sizes = listedDisplaySizes(modes);
    if (state.selected < 0 || static_cast<size_t>(state.selected) >= sizes.size()) return;
    preferences.chosenDisplayWidth = sizes[static_cast<size_t>(state.selected)].width;
    preferences.chosenDisplayHeight = sizes[static_cast<size_t>(state.selected)].height;
}

bool runDisplaySizeDialog(const std::vector<platform::DisplayMode>& modes, saved::Preferences& preferences) {
    // The opening state is built from these modes, and acceptDisplaySizeDialog reads the returned
    // index against the same modes.
    auto chosen = platform::showDisplaySizeDialog(displaySizeDialogOpening(modes, preferences));
    if (!chosen) return false;
    acceptDisplaySizeDialog(*chosen, modes, preferences);
    return true;
}

}  // namespace qeli::app
