#include "platform/sdl/sdl_dialogs.h"

#include <cstdio>

#include "platform/terminal_text.h"
#include "platform/termination_signals.h"

namespace qeli::platform {

namespace {

// The first size of a box's own window, until the box is laid out and the window takes its size.
constexpr int kBoxWindowWidth = 320;
constexpr int kBoxWindowHeight = 120;

// A window of its own for a box shown before the game window is on the screen, centred on the desktop.
std::unique_ptr<SdlWindow> boxWindow(const std::string& caption, uint32_t wakeEvent) {
    WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBoxWindowWidth, kBoxWindowHeight,
                              false, caption};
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
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 16)) {
            do {
                // A player who closes the game meanwhile gives up on the box.
                if (event.type == SDL_QUIT) {
                    SDL_PushEvent(&event);
                    return givingUpAnswer(request.buttons);
                }
                m_presenter.handleModalEvent(event, window);
            } while (SDL_PollEvent(&event));
        }
        window.renderNow();
        if (alone) window.fitToBox();
        if (auto answer = window.takeBoxAnswer()) return *answer;
        if (terminationRequested()) return givingUpAnswer(request.buttons);
    }
}

}  // namespace qeli::platform
