// Dialogs drawn with Dear ImGui, each filling a window of its own whose title is the dialog's caption:
// what the overlay needs of one, and the window-size dialog of a -windowconfig run with its controls
// (a group "FullScreen時の画面サイズ" with three radio buttons and the list of display modes, OK and
// キャンセル; Enter is OK, Escape and the close button Cancel). Main thread only.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/dialogs.h"

namespace qeli::platform {

class SdlDialogView {
public:
    virtual ~SdlDialogView() = default;
    // Inside a Dear ImGui frame.
    virtual void draw() = 0;
    virtual void handleKey(SDL_Scancode key) = 0;
    // The window's close button.
    virtual void close() = 0;
    virtual bool finished() const = 0;
};

class SdlDisplaySizeView final : public SdlDialogView {
public:
    explicit SdlDisplaySizeView(DisplaySizeDialogState opening) : m_state(std::move(opening)) {}

    void draw() override;
    void handleKey(SDL_Scancode key) override;
    void close() override { finish(false); }
    bool finished() const override { return m_finished; }
    // The controls at OK; null when cancelled or not finished.
    std::optional<DisplaySizeDialogState> result() const;

private:
    void finish(bool accepted);
    void drawModeList();

    DisplaySizeDialogState m_state;
    bool m_finished = false;
    bool m_accepted = false;
};

}  // namespace qeli::platform
