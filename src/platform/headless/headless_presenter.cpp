#include "platform/headless/headless_presenter.h"

#include "platform/input_messages.h"
#include "platform/main_thread.h"
#include "platform/virtual_keys.h"
#include "platform/window_events.h"

namespace qeli::platform {

// ---- screen and window ----

// A fixed full-HD desktop, so that headless runs size their windows the same on every machine.
std::vector<DisplayMode> HeadlessPresenter::displayModes() {
    return {{1920, 1080, 32}, {1280, 720, 32}, {1024, 768, 32}, {800, 600, 32}, {640, 480, 32}};
}

bool HeadlessPresenter::createGameWindow(const WindowPlacement& placement) {
    m_window = placement;
    m_hasWindow = true;
    return true;
}

void HeadlessPresenter::destroyGameWindow() {
    m_hasWindow = false;
    m_menu = {};
}

void HeadlessPresenter::placeGameWindow(const WindowPlacement& placement) {
    m_window = placement;
    m_fullScreen = false;
}

bool HeadlessPresenter::setGameWindowFullScreen(bool fullScreen) {
    m_fullScreen = fullScreen && m_hasWindow;
    return m_fullScreen == fullScreen;
}

ClientSize HeadlessPresenter::gameWindowClientSize() {
    if (m_fullScreen) return {desktopMode().width, desktopMode().height};
    return {m_window.clientWidth, m_window.clientHeight};
}

// ---- frames and timers ----

void HeadlessPresenter::setPictureRect(PictureRect where) {
    std::lock_guard lock(m_frameMutex);
    m_where = where;
}

void HeadlessPresenter::presentFrame(FrameView frame, PictureRect where) {
    Picture copy = copyFrame(frame);
    std::lock_guard lock(m_frameMutex);
    m_lastFrame = std::move(copy);
    m_where = where;
}

Picture HeadlessPresenter::lastPresentedFrame() {
    std::lock_guard lock(m_frameMutex);
    return m_lastFrame;
}

void HeadlessPresenter::setWindowTimer(uint32_t id, uint32_t periodMs) {
    auto timer = m_scheduler.startTicker(TickOrder::Input, periodMs, [id] {
        postToMainThread([id] { deliverWindowMessage({wm::Timer, id, 0}); });
    });
    std::lock_guard lock(m_timerMutex);
    m_timers[id] = std::move(timer);
}

void HeadlessPresenter::killWindowTimer(uint32_t id) {
    std::unique_ptr<TickerHandle> timer;
    std::lock_guard lock(m_timerMutex);
    if (auto it = m_timers.find(id); it != m_timers.end()) {
        timer = std::move(it->second);
        m_timers.erase(it);
    }
}

// ---- scripted input and the menu ----

// The waiting thread goes on only once the main thread has handled the event and what it posted (a
// close request, a cursor change), so that a run is the same every time.
void HeadlessPresenter::injectInput(const InputEvent& event) {
    runOnMainThread([&] {
        play(event);
        runQueuedMainThreadCalls();
        return intptr_t{0};
    });
}

void HeadlessPresenter::play(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Key: key(event.virtualKey, true); key(event.virtualKey, false); return;
    case InputKind::Down: key(event.virtualKey, true); return;
    case InputKind::Up: key(event.virtualKey, false); return;
    case InputKind::Move: moveTo(event.x, event.y); return;
    case InputKind::Click:
    case InputKind::RightClick:
    case InputKind::MiddleClick:
        moveTo(event.x, event.y);
        button(event.kind, true);
        button(event.kind, false);
        return;
    case InputKind::Wheel: {
        auto delta = static_cast<uint16_t>(static_cast<int16_t>(event.notches * kWheelDelta));
        deliver({wm::MouseWheel, (uintptr_t{delta} << 16) | mouseBits(), makePointParam(m_mouseX, m_mouseY)});
        return;
    }
    case InputKind::Text:
        for (const WindowMessage& message : textMessages(event.text)) deliver(message);
        return;
    case InputKind::Shot: return;
    }
}

void HeadlessPresenter::key(int virtualKey, bool down) {
    bool repeat = down && m_heldKeys.contains(virtualKey);
    if (down) m_heldKeys.insert(virtualKey);
    else m_heldKeys.erase(virtualKey);
    deliver(keyMessage(virtualKey, down, repeat, m_heldKeys.contains(vk::Menu), 0));
}

void HeadlessPresenter::moveMouse(int clientX, int clientY) {
    if (clientX == m_mouseX && clientY == m_mouseY) return;
    m_mouseX = clientX;
    m_mouseY = clientY;
    deliver({wm::MouseMove, mouseBits(), makePointParam(clientX, clientY)});
}

// A real pointer reports where it went before it is pressed there.
void HeadlessPresenter::moveTo(int x, int y) {
    auto [clientX, clientY] = toClient(x, y);
    moveMouse(clientX, clientY);
}

void HeadlessPresenter::button(InputKind kind, bool down) {
    int index = kind == InputKind::Click ? 0 : kind == InputKind::RightClick ? 1 : 2;
    static constexpr uint32_t kDown[] = {wm::LButtonDown, wm::RButtonDown, wm::MButtonDown};
    static constexpr uint32_t kUp[] = {wm::LButtonUp, wm::RButtonUp, wm::MButtonUp};
    m_buttons[index] = down;
    deliver({down ? kDown[index] : kUp[index], mouseBits(), makePointParam(m_mouseX, m_mouseY)});
}

uintptr_t HeadlessPresenter::mouseBits() const {
    return mouseKeyBits(m_buttons[0], m_buttons[1], m_buttons[2], m_heldKeys.contains(vk::Shift),
                        m_heldKeys.contains(vk::Control));
}

std::pair<int, int> HeadlessPresenter::toClient(int x, int y) {
    std::lock_guard lock(m_frameMutex);
    return gameToClientPoint(x, y, m_lastFrame.width, m_lastFrame.height, m_where);
}

void HeadlessPresenter::deliver(const WindowMessage& message) {
    if (m_menu.isOpen()) {
        deliverToMenu(message);
    } else if (message.message == m_swallowedUp) {
        m_swallowedUp = 0;
    } else {
        deliverWindowMessage(message);
    }
}

// The system's menu loop inside TrackPopupMenu: WM_ENTERMENULOOP at once, before the message that
// opened the menu has been handled to its end.
void HeadlessPresenter::openPopupMenu(Menu menu, int clientX, int clientY) {
    if (m_menu.isOpen()) return;
    m_menu.open(std::move(menu), clientX, clientY);
    deliverWindowMessage({wm::EnterMenuLoop, 1, 0});
}

// While the menu is open, input belongs to it: the left button picks, any button outside closes it,
// Escape steps back; everything else is swallowed. The release of the button that closed the menu
// is swallowed too, as the system drops the mouse message that ended its menu loop.
void HeadlessPresenter::deliverToMenu(const WindowMessage& message) {
    HeadlessMenu::Outcome outcome;
    if (message.message == wm::LButtonDown) {
        outcome = m_menu.click(pointParamX(message.lParam), pointParamY(message.lParam));
    } else if (message.message == wm::RButtonDown || message.message == wm::MButtonDown) {
        if (!m_menu.contains(pointParamX(message.lParam), pointParamY(message.lParam))) outcome = m_menu.dismiss();
    } else if (message.message == wm::KeyDown && message.wParam == vk::Escape) {
        outcome = m_menu.escape();
    }
    if (!outcome.closed) return;
    if (message.message != wm::KeyDown) m_swallowedUp = message.message + 1;
    deliverWindowMessage({wm::ExitMenuLoop, 1, 0});
    if (outcome.chosenId != 0) deliverWindowMessage({wm::Command, outcome.chosenId, 0});
}

}  // namespace qeli::platform
