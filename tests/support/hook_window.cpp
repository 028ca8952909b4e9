/*
 * Keeps the window's hook list and hands test messages to hooks. Messages queued in pending go to
 * the next hook that joins and are then cleared; deliver sends one message to every current hook.
 */
#include "support/hook_window.h"

#include <algorithm>

namespace qeli::testing {

bool HookWindow::addHook(script::classWindowMessageHook* hook) {
    ++hooksAdded;
    m_hooks.push_back(hook);
    for (const platform::WindowMessage& m : pending) hook->messageHandler(m.message, m.wParam, m.lParam);
    pending.clear();
    return true;
}

bool HookWindow::removeHook(script::classWindowMessageHook* hook) {
    m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
    return true;
}

void HookWindow::deliver(const platform::WindowMessage& m) {
    // Iterates over a copy, so a handler may add or remove hooks during delivery.
    for (script::classWindowMessageHook* hook : std::vector(m_hooks)) hook->messageHandler(m.message, m.wParam, m.lParam);
}

platform::WindowMessage leftClick(int x, int y) {
    return {platform::wm::LButtonDown, platform::MK_LBUTTON, platform::makePointParam(x, y)};
}

}  // namespace qeli::testing
