// Dialogs drawn with Dear ImGui, each filling a window of its own whose title is the dialog's caption:
// what the overlay needs of one; the window-size dialog of a -windowconfig run with its controls
// (a group "FullScreen時の画面サイズ" with three radio buttons and the list of display modes, OK and
// キャンセル); and the path prompt that stands in for a save dialog where the desktop has none. Enter
// is OK, Escape and the close button Cancel. Main thread only.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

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

// A path typed in full, offered as the current folder and the suggested name. OK takes a path whose
// folder exists; a file that exists already takes a second OK, as the system dialog asks before it
// replaces one.
class SdlPathPromptView final : public SdlDialogView {
public:
    explicit SdlPathPromptView(const std::string& initialPath);

    void draw() override;
    void handleKey(SDL_Scancode key) override;
    void close() override { m_finished = true; }
    bool finished() const override { return m_finished; }
    std::optional<std::string> result() const { return m_result; }

private:
    void accept();

    // Dear ImGui keeps a field's text while it has the focus: each prompt's field is a new one.
    int m_fieldId = 0;
    std::array<char, 4096> m_path{};
    std::string m_warning;
    std::string m_confirmedPath;
    bool m_finished = false;
    std::optional<std::string> m_result;
};

}  // namespace qeli::platform
