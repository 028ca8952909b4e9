/*
 * GameHost carries each request of the game thread to the main window by wrapping it in a lambda
 * and handing it to onMainThread. The lambdas capture arguments and results by reference. Their
 * result comes back as runOnMainThread's return value, so locals such as cursorPosition's point
 * are filled before the call returns.
 */
#include "app/game_host.h"

#include "app/main_window.h"
#include "platform/game_window.h"
#include "platform/main_thread.h"
#include "saved/system_data_file.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

template <typename Call>
bool onMainThread(Call call) {
    // The lambda's value travels as an intptr_t, and any non-zero value reads as true. Calls with
    // nothing to return give true so that they fit.
    return platform::runOnMainThread([&call] { return intptr_t{call()}; }) != 0;
}

}  // namespace

void GameHost::returnToTitle(bool noQuestion) {
    onMainThread([&] {
        m_window.returnToTitle(noQuestion);
        return true;
    });
}

void GameHost::close() {
    onMainThread([&] {
        m_window.close();
        return true;
    });
}

bool GameHost::confirm(script::ConfirmKind kind, const std::string& caption, const std::string& text) {
    return onMainThread([&] { return m_window.confirm(kind, caption, text); });
}

bool GameHost::writeSystemData() {
    return onMainThread([&] { return saved::writeSystemData(m_context.settings, m_context.preferences, m_context.system); });
}

bool GameHost::writeAlreadyData() {
    return onMainThread([&] { return saved::writeAlreadyData(m_context.settings, m_context.readText); });
}

void GameHost::setCaption(const std::string& cp932Title) {
    onMainThread([&] {
        m_window.setTitle(cp932Title);
        return true;
    });
}

bool GameHost::addHook(script::classWindowMessageHook* hook) {
    return onMainThread([&] { return m_window.addHook(hook); });
}

bool GameHost::removeHook(script::classWindowMessageHook* hook) {
    return onMainThread([&] { return m_window.removeHook(hook); });
}

// Runs on the caller's thread, unlike the queued requests.
script::GamePoint GameHost::mapMousePoint(int32_t clientX, int32_t clientY) const {
    return m_window.mapMousePoint(clientX, clientY);
}

script::GamePoint GameHost::cursorPosition() {
    script::GamePoint point;
    onMainThread([&] {
        point = m_window.cursorPosition();
        return true;
    });
    return point;
}

void GameHost::moveCursor(int32_t clientX, int32_t clientY) {
    onMainThread([&] {
        if (m_window.hasSystemWindow()) platform::moveMouse(clientX, clientY);
        return true;
    });
}

// Set directly on the calling thread, not through the main thread.
void GameHost::takePopupMenu(bool take) { m_window.popupMenuTaken = take; }

}  // namespace qeli::app
