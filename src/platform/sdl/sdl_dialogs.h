// The dialogs of the SDL backend: every message box is drawn by the engine (Dear ImGui with the
// Japanese face), in the game window when it is on the screen, else in a small window of its own.
// SDL's system box is never used: its X11 form draws Japanese with core fonts, as mojibake.
//   [X] message boxes with the original's captions, texts, icons and buttons, and the system box's
//       keys (sdl_box_view.h); a box's own window takes the box's size; a scripted answer is taken at once
//   [X] the window-size dialog in a window of its own (sdl_dialog_view.h)
//   [X] the save-file dialog: the desktop's (zenity, kdialog), else a path prompt of the engine's own
//   [X] the volume dialog over the game's picture, or in a window of its own (sdl_volume_view.h)
#pragma once

#include <functional>

#include "platform/backend.h"
#include "platform/sdl/sdl_presenter.h"

namespace qeli::platform {

class SdlDialogs final : public Dialogs {
public:
    SdlDialogs(SdlPresenter& presenter, uint32_t wakeEvent) : m_presenter(presenter), m_wakeEvent(wakeEvent) {}
    BoxAnswer presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) override;
    std::optional<DisplaySizeDialogState> presentDisplaySizeDialog(const DisplaySizeDialogState& opening,
                                                                std::optional<BoxAnswer> scripted) override;
    std::optional<std::string> presentSaveFileDialog(const std::string& title, const std::string& suggestedName,
                                                     std::optional<BoxAnswer> scripted) override;
    VolumeDialogState presentVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed,
                                          std::optional<BoxAnswer> scripted) override;

private:
    // Draws the box in `window` (filling it when `alone`) and handles events until it is answered or
    // the player quits.
    BoxAnswer runBox(const MessageBoxRequest& request, SdlWindow& window, bool alone);
    // Handles events and draws until `finished` holds; false when the player quit meanwhile.
    bool runModal(SdlWindow& window, const std::function<bool()>& finished);

    SdlPresenter& m_presenter;
    uint32_t m_wakeEvent;
};

}  // namespace qeli::platform
