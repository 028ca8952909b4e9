// What the engine draws over a window's picture with Dear ImGui, with a Japanese face: the popup
// menu and every message box. Each overlay has a Dear ImGui context of its own. Main thread only.
//   [X] the popup menu with check marks, greyed items and sub-menus; boxes (sdl_box_view.h); dialogs
//       in a window of their own (sdl_dialog_view.h)
//   [X] Escape closes the menu; a box takes the keys while it is shown
//   [ ] keyboard navigation inside the menu
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_box_view.h"
#include "platform/sdl/sdl_dialog_view.h"

struct ImGuiContext;

namespace qeli::platform {

// The size of the Japanese face the menu and the boxes are drawn with, in pixels.
inline constexpr float kOverlayFontPixels = 16.0f;

class SdlOverlay {
public:
    SdlOverlay() = default;
    ~SdlOverlay();
    SdlOverlay(const SdlOverlay&) = delete;
    SdlOverlay& operator=(const SdlOverlay&) = delete;

    bool start(SDL_Window* window, SDL_Renderer* renderer);

    // A menu or a box is shown: input belongs to the overlay and it is drawn every frame.
    bool active() const { return m_menuState != MenuState::Closed || m_box.has_value() || m_dialog; }
    // True when the event was taken by the overlay.
    bool handleEvent(const SDL_Event& event);
    // Inside a frame: after the picture, before presenting.
    void draw();

    // The chosen item arrives as WM_COMMAND; WM_ENTERMENULOOP and WM_EXITMENULOOP bracket the menu.
    void openMenu(Menu menu, int clientX, int clientY);
    // `alone`: the box fills a window of its own rather than lying over the picture.
    void showBox(const MessageBoxRequest& request, bool alone);
    // The close button of a box's own window: answered as Escape answers it; a dialog is cancelled.
    void closeBox() {
        if (m_box) m_box->close();
        if (m_dialog) m_dialog->close();
    }
    // The dialog (which the caller keeps) is drawn until it is finished.
    void showDialog(SdlDialogView* dialog) { m_dialog = dialog; }
    // The answer once the player gave one; the box is gone then.
    std::optional<BoxAnswer> takeBoxAnswer();
    // The size the box took in its own window, once laid out.
    std::optional<ClientSize> boxSize() const;

private:
    class ContextScope;
    enum class MenuState { Closed, Opening, Open };
    void handleKey(const SDL_Keysym& key);
    void drawMenu();
    void takeAnswerOfBox();
    void closeMenu(uint32_t chosenId);

    ImGuiContext* m_context = nullptr;
    bool m_started = false;
    MenuState m_menuState = MenuState::Closed;
    Menu m_menu;
    float m_menuX = 0, m_menuY = 0;
    std::optional<SdlBoxView> m_box;
    std::optional<BoxAnswer> m_boxAnswer;
    SdlDialogView* m_dialog = nullptr;
};

}  // namespace qeli::platform
