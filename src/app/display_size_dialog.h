// The -windowconfig run's dialog "動作画面サイズの設定": which full-screen size the next runs use.
// Its controls open from the player's preferences and the display modes the screen reports; OK
// stores the choice in the preferences (System.dat), Cancel changes nothing.
#pragma once

#include <vector>

#include "platform/dialogs.h"
#include "platform/display.h"
#include "saved/preferences.h"

namespace qeli::app {

// The sizes the list offers, in the display's order: modes of 16, 24 or 32 bits, a size listed once
// when the display reports it at several depths one after the other.
std::vector<platform::DisplayMode> listedDisplaySizes(const std::vector<platform::DisplayMode>& modes);

platform::DisplaySizeDialogState displaySizeDialogOpening(const std::vector<platform::DisplayMode>& modes,
                                                          const saved::Preferences& preferences);
// OK: the checked mode (none checked keeps the mode), the selected size (none selected keeps the size).
void acceptDisplaySizeDialog(const platform::DisplaySizeDialogState& state,
                             const std::vector<platform::DisplayMode>& modes, saved::Preferences& preferences);

// Shows the dialog (any thread); true when the player chose OK.
bool runDisplaySizeDialog(const std::vector<platform::DisplayMode>& modes, saved::Preferences& preferences);

}  // namespace qeli::app
