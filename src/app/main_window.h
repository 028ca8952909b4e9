// The game window, `classMainWindow`: what the game window adds to every engine window: its popup
// menu with the Save, Load and Font sub-menus and their commands, the close question, Escape and
// Alt+Enter, full-screen switching with the picture letterboxed, aspect-kept resizing and the
// cursor's auto-hide.
#pragma once

#include <optional>

#include "app/slot_menu_watcher.h"
#include "app/window.h"

namespace qeli::app {

class VolumeDialog;

class classMainWindow final : public classWindow {
public:
    classMainWindow(script::ScriptContext& context, interaction::Interaction& interaction, DisplayState& display);
    ~classMainWindow() override;

    intptr_t windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Game main: size and place the window before it is created (centred, sizable when the game
    // allows it).
    void placeForGame(int32_t screenWidth, int32_t screenHeight);
    bool fullScreen() const;
    // Main thread: menu command "タイトルへ戻る" (asked first unless `noQuestion`) and the close
    // button, as the game thread's `Restart` and `ScriptExit` ask for them.
    void returnToTitle(bool noQuestion);
    void close();
    const platform::Menu& popupMenu() const { return m_popupMenu; }
    // Any thread: the cursor hides this long after the mouse stops; 0 never, and a pending hide is
    // called off.
    void setCursorAutoHide(int32_t ms);
    int32_t cursorAutoHide() const { return m_display.cursorAutoHideMs; }
    // What MSG_VOLUME_DIALOG runs; none leaves the message unanswered.
    void setVolumeDialog(VolumeDialog* dialog) { m_volumeDialog = dialog; }

private:
    std::optional<intptr_t> handleGameMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void onCreate();
    void onDestroy();
    intptr_t onClose(uintptr_t wParam, intptr_t lParam);
    void onSize(int32_t width, int32_t height);
    void onMouseActivity();
    void onInitMenuPopup();
    intptr_t onCommand(uint32_t id, intptr_t lParam);
    void onSlotCommand(uint32_t id);
    void setEffectLevel(int32_t level);
    void showSubMenu(uint32_t menuId, intptr_t clientPoint);

    void switchFullScreen(bool on);
    void enterFullScreen();
    void leaveFullScreen();
    bool ask(const char* text);

    SlotMenuWatcher m_watcher;
    VolumeDialog* m_volumeDialog = nullptr;
    // The window as the player left it, restored when full screen ends.
    platform::WindowPlacement m_windowed;
};

}  // namespace qeli::app
