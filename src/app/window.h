// The engine's windows: `classWindow` (the base of every engine window: its system window, surfaces,
// hook list, input counting, cursor and the private messages every window handles); the hooks'
// interface is script/window_message_hook.h. The game window itself is `classMainWindow`
// (main_window.h). Window procedures run on the main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/display_state.h"
#include "graphics/layer_set.h"
#include "graphics/surface.h"
#include "interaction/interaction.h"
#include "platform/game_window.h"
#include "platform/menu.h"
#include "script/services.h"
#include "script/window_message_hook.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::app {

using script::classWindowMessageHook;

inline constexpr int kMaxHooks = 16;

using script::GamePoint;

class classWindow {
public:
    classWindow(script::ScriptContext& context, interaction::Interaction& interaction, DisplayState& display);
    virtual ~classWindow();
    classWindow(const classWindow&) = delete;
    classWindow& operator=(const classWindow&) = delete;

    virtual intptr_t windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Main thread: makes the system window and the surfaces. Always succeeds as far as the game
    // thread is concerned; a window the backend could not make leaves `hasSystemWindow` false.
    virtual bool createWindow();
    virtual bool destroyWindow();

    // Any thread: through the application window, so that the window belongs to the main thread.
    bool createOnMainThread();
    void destroyOnMainThread();
    // Any thread: the window procedure on the main thread, with its result (SendMessage).
    intptr_t send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Any thread: the window procedure on the main thread's next turn (PostMessage).
    void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    void show(bool show);
    // Main thread: a question of the game's own; true for OK or Yes.
    bool confirm(script::ConfirmKind kind, const std::string& caption, const std::string& text);
    bool addHook(classWindowMessageHook* hook);
    bool removeHook(classWindowMessageHook* hook);
    bool anyHookBusy() const;
    // A client point in game (base) coordinates.
    GamePoint mapMousePoint(int32_t x, int32_t y) const;
    // Where the mouse was last seen in the client area, on the game screen.
    GamePoint cursorPosition() const { return mapMousePoint(m_mouseX, m_mouseY); }
    // With the layer lock held (the renderer): shows the frame at the picture offset.
    void present(const graphics::Surface& frame);
    // Main thread: the picture shown again at the current offset and size, without the layer lock.
    void showPicture();

    bool hasSystemWindow() const { return m_hasSystemWindow; }
    bool destroyed() const { return m_destroyed.load(); }
    bool menuOpen() const { return m_menuOpen; }
    bool cursorHidden() const { return m_cursorHidden; }
    int32_t clientWidth() const { return m_clientWidth; }
    int32_t clientHeight() const { return m_clientHeight; }
    int32_t xOffset() const { return m_xOffset; }
    int32_t yOffset() const { return m_yOffset; }
    // The caption the game set, in Shift-JIS as the game wrote it (empty until it sets one), and the
    // title the window shows (UTF-8): that caption once set, else the default title.
    const std::string& title() const { return m_title; }
    const std::string& shownTitle() const { return m_shownTitle; }
    // Main thread: the game's caption (Shift-JIS), shown at once.
    void setTitle(std::string cp932Title);

    // Placement before creation (game main sets them).
    int32_t x = 0;
    int32_t y = 0;
    bool sizable = false;
    std::string className = "QeliWindowClass";

    // What the window counts for the waits of the game thread.
    interaction::InputCounters& input;
    std::atomic<bool> paintingOff{false};
    // A sub-menu script has the right button instead of the popup menu.
    std::atomic<bool> popupMenuTaken{false};

protected:
    // Hooks first, then the default processing.
    intptr_t passOn(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The abort notice: WM_DESTROY (2, 0, 0) to every hook's handler, which ends any running wait.
    void abortNotice();
    void showPopupMenu(int32_t clientX, int32_t clientY);
    void setClientArea(int32_t width, int32_t height, int32_t xOffset, int32_t yOffset);
    platform::WindowPlacement placement() const;

    script::ScriptContext& m_context;
    interaction::Interaction& m_interaction;
    DisplayState& m_display;
    platform::Menu m_popupMenu;
    std::string m_title;
    std::string m_shownTitle;
    int32_t m_clientWidth = 640;
    int32_t m_clientHeight = 480;
    int32_t m_xOffset = 0;
    int32_t m_yOffset = 0;
    bool m_menuOpen = false;
    bool m_cursorHidden = false;
    bool m_hasSystemWindow = false;
    std::atomic<bool> m_destroyed{false};
    // The last client point the mouse was seen at, for menus opened from the keyboard.
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;

private:
    intptr_t defaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool countKey(uint32_t message, uintptr_t key, intptr_t lParam);
    void countButton(uint32_t message);

    // Held while the hooks run, so that a hook is never removed (and freed) during its handler.
    mutable std::recursive_mutex m_hookMutex;
    classWindowMessageHook* m_hooks[kMaxHooks] = {};
    int m_hookCount = 0;
};

}  // namespace qeli::app
