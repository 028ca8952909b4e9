// The dialogs part of a backend: the engine's message boxes, drawn by the engine itself (never the
// system's box, whose X11 form cannot show Japanese), or answered by the headless policy; the
// window-size dialog of a -windowconfig run; the volume dialog; the save-file dialog. Wrappers:
// message_box.h, system_dialogs.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace qeli::platform {

// The window-size dialog's controls: the checked radio button (0 AUTO, 1 keep the desktop's
// resolution, 2 the chosen size; -1 none), the display modes listed ("1024×768") and the selected one
// (-1 none).
struct DisplaySizeDialogState {
    int checkedMode = -1;
    std::vector<std::string> entries;
    int selected = -1;
    bool operator==(const DisplaySizeDialogState&) const = default;
};

// The volume dialog "音量設定": its sliders' positions, 0..1000 each, in their order: wave output, CD
// audio, MIDI. A page is 100 and a tick mark every 100.
struct VolumeDialogState {
    std::array<int32_t, 3> positions{};
    bool operator==(const VolumeDialogState&) const = default;
};
inline constexpr int32_t kVolumeSliderMax = 1000;
inline constexpr int32_t kVolumeSliderPage = 100;
// Called at every move of a slider, with all positions.
using VolumeChanged = std::function<void(const VolumeDialogState&)>;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Main thread. `scripted` is the answer an --input file gave for this box, if any.
    virtual BoxAnswer presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) = 0;
    // Main thread: the window-size dialog from its opening state; the state at OK, null at Cancel.
    // A scripted OK accepts the opening state, any other scripted answer cancels.
    virtual std::optional<DisplaySizeDialogState> presentDisplaySizeDialog(const DisplaySizeDialogState& opening,
                                                                        std::optional<BoxAnswer> scripted) = 0;
    // Main thread: the volume dialog from its opening positions until OK or its close; the positions
    // at the end. Any scripted answer closes it at once.
    virtual VolumeDialogState presentVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed,
                                                  std::optional<BoxAnswer> scripted) = 0;
    // Main thread: where to write a file, asked with the desktop's save dialog (UTF-8, the suggested
    // name in the current folder first); null when cancelled. A scripted answer cancels.
    virtual std::optional<std::string> presentSaveFileDialog(const std::string& title, const std::string& suggestedName,
                                                             std::optional<BoxAnswer> scripted) = 0;
};

}  // namespace qeli::platform
