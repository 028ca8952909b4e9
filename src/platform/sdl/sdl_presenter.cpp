/*
 * Runs the SDL side of the game window on the main thread: it owns the window, turns SDL events
 * into window messages, and carries timer ticks and scripted input through SDL's queue as user
 * events. Three consecutive event types begin at wakeEvent: a bare wake-up, a timer tick whose
 * code is the timer id, and scripted input whose data1 owns a heap InputEvent. handleEvent sorts
 * each event by type. Scripted input becomes synthesized SDL events for the window, and any other
 * event goes first to the window's overlay, then to the game as messages. The window pointer is
 * swapped under m_windowMutex because the frame thread presents into it.
 */
#include "platform/sdl/sdl_presenter.h"

#include <algorithm>

#include "platform/font_families.h"
#include "platform/input_messages.h"
#include "platform/sdl/sdl_input.h"
#include "platform/virtual_keys.h"
#include "platform/window_events.h"

namespace qeli::platform {

namespace {

// SDL's timer thread: the tick becomes an event for the main thread.
Uint32 timerTick(Uint32 interval, void* param) {
    // The parameter is an integer, never dereferenced: the event type is in the high 32 bits and
    // the timer id in the low 32. For example, id 7 arrives as (m_timerEvent << 32) | 7.
    auto packed = reinterpret_cast<uintptr_t>(param);
    SDL_Event event{};
    event.type = static_cast<Uint32>(packed >> 32);
    event.user.code = static_cast<Sint32>(packed & 0xFFFFFFFF);
    SDL_PushEvent(&event);
    // Returning the same interval keeps the timer firing at its period until SDL_RemoveTimer.
    return interval;
}

}  // namespace

// The two types after wakeEvent are used for ticks and scripted input, so the caller must reserve
// three consecutive event types.
SdlPresenter::SdlPresenter(uint32_t wakeEvent)
    : m_wakeEvent(wakeEvent), m_timerEvent(wakeEvent + 1), m_inputEvent(wakeEvent + 2) {}

SdlPresenter::~SdlPresenter() {
    // The timers are removed first, so no callback pushes a tick after this point.
    for (auto& [id, timer] : m_timers) SDL_RemoveTimer(timer);
    // Scripted events still queued own their copies.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, m_inputEvent, m_inputEvent) > 0) takeScripted(event);
    m_window.reset();
    // Showing no cursor lets the animator drop its reference to the last cursor.
    m_cursorAnimator.show(nullptr, 0);
}

// ---- the screen ----

std::vector<DisplayMode> SdlPresenter::displayModes() {
    std::vector<DisplayMode> modes;
    // Only display 0 is read. A negative count from a failure gives an empty list, and any mode
    // that SDL fails to report is skipped.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))});
    }
    return modes;
}

DisplayMode SdlPresenter::desktopMode() {
    SDL_DisplayMode mode;
    // When SDL cannot report the desktop, 640 by 480 at 32 bits is assumed.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {640, 480, 32};
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    // A 24-bit desktop is reported as 32 bits.
    return {mode.w, mode.h, bits == 24 ? 32 : bits};
}

// SDL does not report decoration sizes before a window exists; these are a typical frame's.
WindowMetrics SdlPresenter::windowMetrics() {
    SDL_Rect usable;
    // Without usable bounds, the whole desktop mode placed at the origin is used.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        DisplayMode desktop = desktopMode();
        usable = {0, 0, desktop.width, desktop.height};
    }
    return {usable.w, usable.h, 6, 6, 23, usable.x, usable.y};
}

std::vector<std::string> SdlPresenter::fontFamilies() { return installedJapaneseFontFamilies(); }

std::shared_ptr<Cursor> SdlPresenter::createCursor(const CursorAnimation& animation) { return SdlCursor::create(animation); }

void SdlPresenter::setCursor(std::shared_ptr<Cursor> cursor) {
    // The current tick is the animation's starting time.
    m_cursorAnimator.show(std::move(cursor), SDL_GetTicks());
}

// ---- the game window ----

bool SdlPresenter::createGameWindow(const WindowPlacement& placement) {
    // The window is created before the lock is taken, so the frame thread is held up only for the
    // swap. A failed create leaves no window and returns false.
    auto window = SdlWindow::create(placement, m_wakeEvent);
    std::lock_guard lock(m_windowMutex);
    m_window = std::move(window);
    return m_window != nullptr;
}

void SdlPresenter::destroyGameWindow() {
    std::lock_guard lock(m_windowMutex);
    m_window.reset();
}

void SdlPresenter::showGameWindow(bool show) {
    if (m_window) m_window->show(show);
}

void SdlPresenter::placeGameWindow(const WindowPlacement& placement) {
    if (m_window) m_window->place(placement);
}

bool SdlPresenter::setGameWindowFullScreen(bool fullScreen) { return m_window && m_window->setFullScreen(fullScreen); }

ClientSize SdlPresenter::gameWindowClientSize() { return m_window ? m_window->clientSize() : ClientSize{}; }

void SdlPresenter::setGameWindowTitle(const std::string& title) {
    if (m_window) m_window->setTitle(title);
}

void SdlPresenter::openPopupMenu(Menu menu, int clientX, int clientY) {
    if (m_window) m_window->openPopupMenu(std::move(menu), clientX, clientY);
}

void SdlPresenter::showSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void SdlPresenter::moveMouse(int clientX, int clientY) {
    // The pointer is warped only while the game window has keyboard focus.
    if (m_window && m_window->hasKeyboardFocus()) m_window->warpPointer(clientX, clientY);
}

Picture SdlPresenter::readGameWindowPixels() { return m_window ? m_window->readPixels() : Picture{}; }

void SdlPresenter::setPictureRect(PictureRect where) {
    if (m_window) m_window->setPictureRect(where);
}

// The frame thread presents while the main thread may create or destroy the window.
void SdlPresenter::presentFrame(FrameView frame, PictureRect where) {
    std::lock_guard lock(m_windowMutex);
    if (m_window) m_window->presentFrame(frame, where);
}

Picture SdlPresenter::lastPresentedFrame() {
    std::lock_guard lock(m_windowMutex);
    return m_window ? m_window->lastFrame() : Picture{};
}

void SdlPresenter::setWindowTimer(uint32_t id, uint32_t periodMs) {
    std::lock_guard lock(m_timerMutex);
    if (auto it = m_timers.find(id); it != m_timers.end()) SDL_RemoveTimer(it->second);
    // A period of 0 is raised to 1 ms, and an id already in use first has its old SDL timer
    // removed. For example, id 3 with period 0 becomes a 1 ms timer whose parameter is
    // (m_timerEvent << 32) | 3.
    m_timers[id] = SDL_AddTimer(std::max<uint32_t>(periodMs, 1), timerTick,
                                reinterpret_cast<void*>(uintptr_t{(uintptr_t(m_timerEvent) << 32) | id}));
}

void SdlPresenter::killWindowTimer(uint32_t id) {
    std::lock_guard lock(m_timerMutex);
    // An id that is not set is ignored.
    if (auto it = m_timers.find(id); it != m_timers.end()) {
        SDL_RemoveTimer(it->second);
        m_timers.erase(it);
    }
}

// ---- the main thread's events ----

std::optional<uint32_t> SdlPresenter::msUntilNextDraw(uint32_t nowMs) const {
    // With no cursor step and no overlay the result is null, and the caller can wait for the next
    // event without a timeout.
    std::optional<uint32_t> timeout = m_cursorAnimator.msUntilNextStep(nowMs);
    // An open menu or box is drawn every frame so that it follows the mouse.
    if (m_window && m_window->overlayActive()) timeout = std::min<uint32_t>(timeout.value_or(16), 16);
    return timeout;
}

void SdlPresenter::drawIfNeeded(uint32_t nowMs) {
    m_cursorAnimator.advance(nowMs);
    if (m_window) m_window->renderIfNeeded();
}

void SdlPresenter::handleEvent(const SDL_Event& event) {
    // A wake-up only ends the wait and carries nothing.
    if (event.type == m_wakeEvent) return;
    if (event.type == m_timerEvent) {
        // The code set in timerTick is cast back to the unsigned timer id.
        deliverWindowMessage({wm::Timer, static_cast<uintptr_t>(static_cast<uint32_t>(event.user.code)), 0});
        return;
    }
    // takeScripted takes ownership here, so the InputEvent is freed at the end of this block even
    // when there is no window.
    if (auto scripted = takeScripted(event)) {
        if (m_window)
            for (const SDL_Event& synthesized : scriptedEvents(*scripted, *m_window)) dispatch(synthesized);
        return;
    }
    dispatch(event);
}

// Input goes to the overlay (menu, box) first, then to the game window as window messages.
void SdlPresenter::dispatch(const SDL_Event& event) {
    // Whatever the overlay takes never reaches the game.
    if (m_window && m_window->handleEvent(event)) return;
    if (event.type == SDL_TEXTINPUT) {
        // One SDL text event holds UTF-8 text and may yield several character messages.
        for (const WindowMessage& message : textMessages(event.text.text)) deliverWindowMessage(message);
        return;
    }
    if (auto message = translateSdlEvent(event)) deliverWindowMessage(*message);
}

void SdlPresenter::handleModalEvent(const SDL_Event& event, SdlWindow& boxWindow) {
    // Scripted input goes to the dialog's window, whichever window that is.
    if (auto scripted = takeScripted(event)) {
        for (const SDL_Event& synthesized : scriptedEvents(*scripted, boxWindow)) boxWindow.handleEvent(synthesized);
        return;
    }
    // The game's own input waits until the box is answered, as under a modal box.
    if (event.type != m_wakeEvent && event.type != m_timerEvent) boxWindow.handleEvent(event);
}

// ---- scripted input ----

// Any thread: the event travels in the SDL queue like the devices' own events.
void SdlPresenter::injectInput(const InputEvent& event) {
    // The queued event owns the heap copy until takeScripted wraps it; if the push fails, the copy
    // is freed at once.
    SDL_Event carrier{};
    carrier.type = m_inputEvent;
    carrier.user.data1 = new InputEvent(event);
    if (SDL_PushEvent(&carrier) != 1) delete static_cast<InputEvent*>(carrier.user.data1);
}

// The result takes ownership of data1, so each carrier must pass through here once.
std::unique_ptr<InputEvent> SdlPresenter::takeScripted(const SDL_Event& event) const {
    if (event.type != m_inputEvent) return nullptr;
    return std::unique_ptr<InputEvent>(static_cast<InputEvent*>(event.user.data1));
}

std::vector<SDL_Event> SdlPresenter::scriptedEvents(const InputEvent& event, SdlWindow& window) {
    uint32_t id = window.id();
    std::vector<SDL_Event> events;
    // The script's coordinates become this window's client coordinates.
    auto [x, y] = window.clientPointOf(event.x, event.y);
    switch (event.kind) {
    case InputKind::Key: events = {keyEvent(event.virtualKey, true, id), keyEvent(event.virtualKey, false, id)}; break;
    case InputKind::Down: events = {keyEvent(event.virtualKey, true, id)}; break;
    case InputKind::Up: events = {keyEvent(event.virtualKey, false, id)}; break;
    case InputKind::Move:
    case InputKind::Click:
    case InputKind::RightClick:
    case InputKind::MiddleClick:
        // The real pointer is moved as well, so SDL's own mouse state agrees with the synthesized
        // motion.
        window.warpPointer(x, y);
        events.push_back(SDL_Event{});
        events.back().motion.type = SDL_MOUSEMOTION;
        events.back().motion.windowID = id;
        events.back().motion.x = x;
        events.back().motion.y = y;
        if (event.kind == InputKind::Move) break;
        events.push_back(buttonEvent(event.kind, true, x, y, id));
        events.push_back(buttonEvent(event.kind, false, x, y, id));
        break;
    case InputKind::Wheel:
        events.push_back(SDL_Event{});
        events.back().wheel.type = SDL_MOUSEWHEEL;
        events.back().wheel.windowID = id;
        events.back().wheel.y = event.notches;
        events.back().wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    case InputKind::Text:
        // SDL carries committed text in pieces of fewer than 32 bytes, cut between characters.
        for (size_t at = 0; at < event.text.size();) {
            // Each piece leaves room for the terminating zero. For 40 bytes of ASCII and a 32-byte
            // field, the pieces are 31 and 9 bytes.
            size_t length = std::min<size_t>(event.text.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
            // A cut that lands on a UTF-8 continuation byte (10xxxxxx) is moved back to the start
            // of that character. If a three-byte character fills bytes 30 to 32, the first piece
            // is 30 bytes.
            while (at + length < event.text.size() && (static_cast<uint8_t>(event.text[at + length]) & 0xC0) == 0x80)
                --length;
            events.push_back(SDL_Event{});
            events.back().text.type = SDL_TEXTINPUT;
            events.back().text.windowID = id;
            // copy adds no terminator; the zeroed event supplies it.
            event.text.copy(events.back().text.text, length, at);
            at += length;
        }
        break;
    // A Shot produces no events.
    case InputKind::Shot: break;
    }
    // Key events for codes with no scan code come back zeroed, with type 0, and are removed here.
    std::erase_if(events, [](const SDL_Event& e) { return e.type == 0; });
    return events;
}

SDL_Event SdlPresenter::keyEvent(int virtualKey, bool down, uint32_t windowId) {
    SDL_Event event{};
    SDL_Scancode scancode = scancodeFromVirtualKey(virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN) return event;
    // A down for a key already held is marked as a repeat. The set is updated before the modifiers
    // are read, so a Shift press carries KMOD_LSHIFT and its release does not.
    bool repeat = down && m_heldKeys.contains(virtualKey);
    if (down) m_heldKeys.insert(virtualKey);
    else m_heldKeys.erase(virtualKey);
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = static_cast<Uint16>((m_heldKeys.contains(vk::Shift) ? KMOD_LSHIFT : 0) |
                                               (m_heldKeys.contains(vk::Control) ? KMOD_LCTRL : 0) |
                                               (m_heldKeys.contains(vk::Menu) ? KMOD_LALT : 0));
    return event;
}

SDL_Event SdlPresenter::buttonEvent(InputKind kind, bool down, int x, int y, uint32_t windowId) {
    // Any kind other than Click or RightClick gives the middle button.
    Uint8 button = kind == InputKind::Click ? SDL_BUTTON_LEFT : kind == InputKind::RightClick ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

}  // namespace qeli::platform
