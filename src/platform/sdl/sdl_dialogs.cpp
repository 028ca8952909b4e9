#include "platform/sdl/sdl_dialogs.h"

#include <cstdio>
#include <filesystem>

#include "platform/desktop_file_chooser.h"
#include "platform/sdl/sdl_dialog_view.h"
#include "platform/sdl/sdl_volume_view.h"
#include "platform/terminal_text.h"
#include "platform/termination_signals.h"

namespace qeli::platform {

namespace {

// The first size of a box's own window, until the box is laid out and the window takes its size.
constexpr int kBoxWindowWidth = 320;
constexpr int kBoxWindowHeight = 120;
constexpr int kDisplaySizeWindowWidth = 300;
constexpr int kDisplaySizeWindowHeight = 190;
constexpr int kVolumeWindowWidth = 360;
constexpr int kVolumeWindowHeight = 210;
constexpr int kPathPromptWindowWidth = 520;
constexpr int kPathPromptWindowHeight = 120;

// A window of its own for a box shown before the game window is on the screen, centred on the desktop.
std::unique_ptr<SdlWindow> boxWindow(const std::string& caption, uint32_t wakeEvent, int width = kBoxWindowWidth,
                                     int height = kBoxWindowHeight) {
    WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, false, caption};
    auto window = SdlWindow::create(placement, wakeEvent);
    if (window) window->show(true);
    return window;
}

}  // namespace

BoxAnswer SdlDialogs::presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) {
    if (scripted) return *scripted;
    if (SdlWindow* game = m_presenter.shownGameWindow()) return runBox(request, *game, false);
    if (auto own = boxWindow(request.caption, m_wakeEvent)) return runBox(request, *own, true);
    BoxAnswer answer = givingUpAnswer(request.buttons);
    std::fprintf(stderr, "qeli: message box [%s] %s could not be shown -> %s\n", escapeForTerminal(request.caption).c_str(),
                 escapeForTerminal(request.text).c_str(), std::string(answerName(answer)).c_str());
    return answer;
}

BoxAnswer SdlDialogs::runBox(const MessageBoxRequest& request, SdlWindow& window, bool alone) {
    window.showBox(request, alone);
    std::optional<BoxAnswer> answer;
    bool answered = runModal(window, [&] {
        if (alone) window.fitToBox();
        answer = window.takeBoxAnswer();
        return answer.has_value();
    });
    return answered ? *answer : givingUpAnswer(request.buttons);
}

bool SdlDialogs::runModal(SdlWindow& window, const std::function<bool()>& finished) {
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 16)) {
            do {
                // A player who closes the game meanwhile gives up on the dialog.
                if (event.type == SDL_QUIT) {
                    SDL_PushEvent(&event);
                    return false;
                }
                m_presenter.handleModalEvent(event, window);
            } while (SDL_PollEvent(&event));
        }
        window.renderNow();
        if (finished()) return true;
        if (terminationRequested()) return false;
    }
}

std::optional<DisplaySizeDialogState> SdlDialogs::presentDisplaySizeDialog(const DisplaySizeDialogState& opening,
                                                                        std::optional<BoxAnswer> scripted) {
    if (scripted) return scripted == BoxAnswer::Ok ? std::optional(opening) : std::nullopt;
    auto window = boxWindow("動作画面サイズの設定", m_wakeEvent, kDisplaySizeWindowWidth, kDisplaySizeWindowHeight);
    if (!window) {
        std::fputs("qeli: the window-size dialog could not be shown -> CANCEL\n", stderr);
        return std::nullopt;
    }
    SdlDisplaySizeView view(opening);
    window->showDialog(&view);
    if (!runModal(*window, [&] { return view.finished(); })) return std::nullopt;
    return view.result();
}

// Over the game's picture when the game window is on the screen, as the original's dialog belonged to
// it; the game goes on meanwhile.
VolumeDialogState SdlDialogs::presentVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed,
                                                  std::optional<BoxAnswer> scripted) {
    if (scripted) return opening;
    SdlWindow* game = m_presenter.shownGameWindow();
    auto own = game ? nullptr : boxWindow("音量設定", m_wakeEvent, kVolumeWindowWidth, kVolumeWindowHeight);
    SdlWindow* window = game ? game : own.get();
    if (!window) {
        std::fputs("qeli: the volume dialog could not be shown\n", stderr);
        return opening;
    }
    SdlVolumeView view(opening, changed, !game);
    window->showDialog(&view);
    runModal(*window, [&] { return view.finished(); });
    // A player who quit left the view on the window.
    window->showDialog(nullptr);
    return view.state();
}

std::optional<std::string> SdlDialogs::presentSaveFileDialog(const std::string& title, const std::string& suggestedName,
                                                             std::optional<BoxAnswer> scripted) {
    if (scripted) return std::nullopt;
    ChooserOutcome outcome = chooseSaveFileWithDesktop(title, suggestedName);
    if (outcome.available) return outcome.path;
    auto window = boxWindow(title, m_wakeEvent, kPathPromptWindowWidth, kPathPromptWindowHeight);
    if (!window) {
        std::fputs("qeli: no save-file dialog could be shown -> CANCEL\n", stderr);
        return std::nullopt;
    }
    // The prompt is typed into, whatever a text box left of the text input.
    const bool typing = SDL_IsTextInputActive();
    SDL_StartTextInput();
    SdlPathPromptView view((std::filesystem::current_path() / suggestedName).string());
    window->showDialog(&view);
    const bool answered = runModal(*window, [&] { return view.finished(); });
    if (!typing) SDL_StopTextInput();
    return answered ? view.result() : std::nullopt;
}

}  // namespace qeli::platform
