/*
 * classWindow drives the platform's game window. Creation, destruction and messages are handed to
 * the main thread, and send waits there for the result while post does not. windowProcedure is the
 * one entry for messages: it updates the shared input counters and marks, and wakes any wait of
 * the game thread. Whatever it does not finish goes to passOn, which gives the message to each
 * registered hook and then to defaultProcedure. Hooks live in a fixed array under m_hookMutex,
 * where m_hookCount is one past the highest slot in use.
 */
#include "app/window.h"

#include <algorithm>

#include "app/game_messages.h"
#include "files/engine_settings.h"
#include "platform/cursor.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/window_events.h"
#include "platform/window_messages.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
bool isRepeat(intptr_t lParam) { return (static_cast<uint32_t>(lParam) >> 30) & 1; }

}  // namespace

classWindow::classWindow(script::ScriptContext& context, interaction::Interaction& interaction,
                         DisplayState& display)
    : input(interaction.input), m_context(context), m_interaction(interaction), m_display(display) {}
classWindow::~classWindow() = default;

// ---- creation and messages across threads ----

bool classWindow::createWindow() {
    // A new window starts with the cursor shown.
    m_cursorHidden = false;
    // Returns true even when no system window could be made; the other methods then skip their
    // platform calls while m_hasSystemWindow is false.
    m_hasSystemWindow = platform::createGameWindow(placement());
    if (m_hasSystemWindow) {
        // The handler is set before Create is dispatched, so that the platform's messages reach
        // windowProcedure from the start.
        platform::setWindowMessageHandler(
            [this](const platform::WindowMessage& m) { windowProcedure(m.message, m.wParam, m.lParam); });
        windowProcedure(platform::wm::Create, 0, 0);
    }
    return true;
}

bool classWindow::destroyWindow() {
    if (!m_hasSystemWindow) return false;
    // Destroy is handled first, which clears the hooks and marks the window destroyed. The handler
    // is then unset, so no later message reaches this object, and only then is the platform window
    // removed.
    windowProcedure(platform::wm::Destroy, 0, 0);
    platform::setWindowMessageHandler({});
    platform::destroyGameWindow();
    m_hasSystemWindow = false;
    return true;
}

bool classWindow::createOnMainThread() {
    // runOnMainThread carries createWindow's answer as an integer; any nonzero value means true.
    return platform::runOnMainThread([this] { return intptr_t{createWindow()}; }) != 0;
}

void classWindow::destroyOnMainThread() {
    platform::runOnMainThread([this] { return intptr_t{destroyWindow()}; });
}

intptr_t classWindow::send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The arguments are captured by value, so a posted message keeps them after the caller
    // returns; send waits for windowProcedure's result, and post does not.
    return platform::runOnMainThread([=, this] { return windowProcedure(message, wParam, lParam); });
}

void classWindow::post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    platform::postToMainThread([=, this] { windowProcedure(message, wParam, lParam); });
}

void classWindow::show(bool show) {
    platform::runOnMainThread([=, this] {
        if (m_hasSystemWindow) platform::showGameWindow(show);
        return intptr_t{0};
    });
}

// ---- hooks ----

bool classWindow::addHook(classWindowMessageHook* hook) {
    std::lock_guard lock(m_hookMutex);
    // A null hook, or one already registered, is refused, as is any hook when every slot is taken.
    if (!hook || std::find(m_hooks, m_hooks + kMaxHooks, hook) != m_hooks + kMaxHooks) return false;
    auto free = std::find(m_hooks, m_hooks + kMaxHooks, nullptr);
    if (free == m_hooks + kMaxHooks) return false;
    *free = hook;
    // The count grows only when a slot past the current end is used. For example, with slots 0 and
    // 2 filled the count is 3, and filling slot 1 leaves it at 3.
    m_hookCount = std::max(m_hookCount, static_cast<int>(free - m_hooks) + 1);
    return true;
}

bool classWindow::removeHook(classWindowMessageHook* hook) {
    {
        std::lock_guard lock(m_hookMutex);
        auto found = std::find(m_hooks, m_hooks + kMaxHooks, hook);
        if (!hook || found == m_hooks + kMaxHooks) return false;
        *found = nullptr;
        while (m_hookCount > 0 && !m_hooks[m_hookCount - 1]) --m_hookCount;
    }
    // Posted after the mutex is released.
    post(MSG_HOOK_REMOVED);
    return true;
}

bool classWindow::anyHookBusy() const {
    std::lock_guard lock(m_hookMutex);
    for (int i = 0; i < m_hookCount; ++i)
        if (m_hooks[i] && m_hooks[i]->busy) return true;
    return false;
}

void classWindow::abortNotice() {
    // The abort counter rises and the game thread is woken first; then every hook's handler
    // receives Destroy, though the hooks stay registered.
    ++input.abortNotices;
    m_context.wake.wake();
    std::lock_guard lock(m_hookMutex);
    for (int i = 0; i < m_hookCount; ++i)
        if (m_hooks[i]) m_hooks[i]->messageHandler(platform::wm::Destroy, 0, 0);
}

intptr_t classWindow::passOn(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard lock(m_hookMutex);
        // The hooks see each message while the mutex is held, and then the default handling
        // follows, whatever the hooks did.
        for (int i = 0; i < m_hookCount; ++i)
            if (m_hooks[i]) m_hooks[i]->messageHandler(message, wParam, lParam);
    }
    return defaultProcedure(message, wParam, lParam);
}

// What the system's default window procedure does for the messages the engine relies on.
intptr_t classWindow::defaultProcedure(uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
    // Close destroys the window at once.
    case platform::wm::Close: destroyWindow(); return 0;
    case platform::wm::KeyUp:
        // The context-menu key asks for the menu from the keyboard.
        if (wParam == platform::vk::Apps) return windowProcedure(platform::wm::ContextMenu, 0, -1);
        return 0;
    default: return 0;
    }
}

// ---- the base window procedure ----

void classWindow::countButton(uint32_t message) {
    namespace wm = platform::wm;
    switch (message) {
    // A press is counted only on the button going down; going up just clears the flag. Any other
    // message returns before the wake.
    case wm::LButtonDown: ++input.leftPresses; input.leftDown = true; break;
    case wm::LButtonUp: input.leftDown = false; break;
    case wm::MButtonDown: ++input.middlePresses; input.middleDown = true; break;
    case wm::MButtonUp: input.middleDown = false; break;
    case wm::RButtonDown: ++input.rightPresses; input.rightDown = true; break;
    case wm::RButtonUp: input.rightDown = false; break;
    default: return;
    }
    // A wait of the game thread may be waiting for this click.
    m_context.wake.wake();
}

bool classWindow::countKey(uint32_t message, uintptr_t key, intptr_t lParam) {
    // Keys beyond the keyDown array are not tracked there, but they are still matched against the
    // key sets.
    if (key < input.keyDown.size()) input.keyDown[key] = message != platform::wm::KeyUp;
    if (message == platform::wm::KeyUp) {
        // Releasing the key clears the mark, so its next press counts again.
        if (m_interaction.keys.decide.contains(key)) input.decideMark = false;
        if (m_interaction.keys.windowErase.contains(key)) input.windowEraseMark = false;
        return false;
    }
    // Auto-repeats count nothing, and neither does a second decide key pressed while the mark is
    // still set, so holding one key counts one press.
    if (isRepeat(lParam)) return false;
    if (m_interaction.keys.decide.contains(key) && !input.decideMark) {
        input.decideMark = true;
        ++input.decidePresses;
    }
    if (m_interaction.keys.windowErase.contains(key) && !input.windowEraseMark) {
        input.windowEraseMark = true;
        ++input.windowErasePresses;
    }
    // Each press of a skip key toggles skip mode and breaks off the waits, as abortNotice does.
    if (m_interaction.keys.skip.contains(key)) {
        m_interaction.modes.skip = !m_interaction.modes.skip;
        abortNotice();
    }
    return false;
}

intptr_t classWindow::windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    namespace wm = platform::wm;
    switch (message) {
    // All hooks are dropped and the window is marked destroyed, after which present draws nothing.
    // The message is not passed on.
    case wm::Destroy: {
        std::lock_guard lock(m_hookMutex);
        std::fill(m_hooks, m_hooks + kMaxHooks, nullptr);
        m_hookCount = 0;
        m_destroyed = true;
        return 0;
    }
    case wm::Move:
        // The position kept here is the one placement() gives when the window is made again.
        x = platform::pointParamX(lParam);
        y = platform::pointParamY(lParam);
        return 0;
    case wm::Paint:
        if (!paintingOff) showPicture();
        return 0;
    // Key messages still go on to the hooks and the default handling, where the context-menu key
    // is turned into a menu request.
    case wm::KeyDown:
    case wm::KeyUp:
        countKey(message, wParam, lParam);
        m_context.wake.wake();
        break;
    case wm::MouseMove:
        m_mouseX = platform::pointParamX(lParam);
        m_mouseY = platform::pointParamY(lParam);
        break;
    case wm::LButtonDown:
    case wm::LButtonUp:
    case wm::MButtonDown:
    case wm::MButtonUp: countButton(message); break;
    case wm::RButtonDown:
        countButton(message);
        // With no menu, or while the menu is taken, the click goes on to the hooks. Otherwise the
        // menu opens at the click and the message stops here.
        if (m_popupMenu.empty() || popupMenuTaken) break;
        showPopupMenu(platform::pointParamX(lParam), platform::pointParamY(lParam));
        return 0;
    case wm::RButtonUp: countButton(message); break;
    case wm::ContextMenu:
        // Mouse-made requests were served by the right button already.
        if (lParam != -1) return 0;
        showPopupMenu(m_mouseX, m_mouseY);
        return 0;
    case MSG_HIDE_TEXT_WINDOW:
        // The menu's テキストウィンドウを消す: a key wait hides the text windows.
        ++input.hideTextWindowRequests;
        m_context.wake.wake();
        break;
    // The signed distance is the high word of wParam. The total counts whole notches, because
    // integer division drops a partial one, but any backward distance still counts as a backward
    // turn.
    case wm::MouseWheel: {
        auto distance = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        if (distance != 0) input.wheelTotal += distance / platform::kWheelDelta;
        if (distance < 0) ++input.wheelBackwardTurns;
        m_context.wake.wake();
        break;
    }
    case wm::EnterMenuLoop:
        // The menu counts as open only when wParam is 1.
        if (wParam == 1) m_menuOpen = true;
        break;
    case wm::ExitMenuLoop:
        // The overlay kept the click that closed the menu from the game.
        m_menuOpen = false;
        showPicture();
        break;
    case MSG_CURSOR_SHOW:
        // The cursor messages are handled here alone and are not passed on.
        m_cursorHidden = false;
        platform::showSystemCursor(true);
        return 0;
    case MSG_CURSOR_HIDE:
        m_cursorHidden = true;
        platform::showSystemCursor(false);
        return 0;
    default: break;
    }
    return passOn(message, wParam, lParam);
}

bool classWindow::confirm(script::ConfirmKind kind, const std::string& caption, const std::string& text) {
    // By default the box has OK and Cancel with a warning icon, and OK is the affirmative answer.
    // The Ok kind keeps that answer with an OK button only, and YesNo wants Yes.
    platform::MessageBoxRequest request{caption, text, platform::BoxButtons::OkCancel, platform::BoxIcon::Warning, true};
    platform::BoxAnswer wanted = platform::BoxAnswer::Ok;
    if (kind == script::ConfirmKind::Ok) request.buttons = platform::BoxButtons::Ok;
    if (kind == script::ConfirmKind::YesNo) {
        request.buttons = platform::BoxButtons::YesNo;
        wanted = platform::BoxAnswer::Yes;
    } else {
        // The click that answers the box must not count as a click for the game.
        input.leftDown = false;
        input.rightDown = false;
    }
    return platform::showMessageBox(request) == wanted;
}

void classWindow::showPopupMenu(int32_t clientX, int32_t clientY) {
    if (m_popupMenu.empty() || popupMenuTaken) return;
    // InitMenuPopup goes through windowProcedure, and so reaches the hooks before the menu opens.
    windowProcedure(platform::wm::InitMenuPopup, 0, 0);
    platform::openPopupMenu(m_popupMenu, clientX, clientY);
}

// ---- sizes, points and presenting ----

platform::WindowPlacement classWindow::placement() const {
    // Built from the last Move position and the client size, with the title in UTF-8.
    return {x, y, m_clientWidth, m_clientHeight, sizable, shownTitle()};
}

void classWindow::setTitle(std::string cp932Title) {
    m_title = std::move(cp932Title);
    m_shownTitle = platform::cp932ToUtf8(m_title);
    // Without a window the title only waits for placement() to use it when the window is made.
    if (m_hasSystemWindow) platform::setGameWindowTitle(m_shownTitle);
}

void classWindow::setClientArea(int32_t width, int32_t height, int32_t xOffset, int32_t yOffset) {
    m_clientWidth = width;
    m_clientHeight = height;
    m_xOffset = xOffset;
    m_yOffset = yOffset;
}

GamePoint classWindow::mapMousePoint(int32_t px, int32_t py) const {
    // The scale is the client width over the game's base width; the offset comes off first. With a
    // base of 640, a client width of 1280 and an offset of 0, the factor is 2 and x 400 maps to
    // 200. A factor of zero or less returns the point unchanged.
    float factor = static_cast<float>(m_clientWidth) / static_cast<float>(m_context.settings.baseWidth);
    if (factor <= 0) return {px, py};
    return {static_cast<int32_t>(static_cast<float>(px - m_xOffset) / factor),
            static_cast<int32_t>(static_cast<float>(py - m_yOffset) / factor)};
}

void classWindow::present(const graphics::Surface& frame) {
    // Nothing is drawn after Destroy, without a system window, or for a frame without pixels.
    if (m_destroyed || !m_hasSystemWindow || !frame.hasPixels()) return;
    platform::presentFrame({frame.colourRow(0), frame.width(), frame.height()},
                           {m_xOffset, m_yOffset, m_clientWidth, m_clientHeight});
}

// The main thread never waits for the layer lock: the game thread may hold it while it waits for the
// main thread (a file error box during a load).
void classWindow::showPicture() {
    if (m_hasSystemWindow) platform::setPictureRect({m_xOffset, m_yOffset, m_clientWidth, m_clientHeight});
}

}  // namespace qeli::app
