#include "app/game_host.h"

#include "app/game_messages.h"
#include "app/main_window.h"
#include "app/popup_menu.h"
#include "files/engine_settings.h"
#include "platform/cursor.h"
#include "platform/game_window.h"
#include "platform/main_thread.h"
#include "platform/window_messages.h"
#include "saved/system_data_file.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

template <typename Call>
bool onMainThread(Call call) {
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

void GameHost::switchFullScreen(bool fullScreen) {
    m_window.send(platform::wm::Command, fullScreen ? menu_id::FullScreen : menu_id::Windowed);
}

void GameHost::showCursor(bool show) { m_window.send(show ? MSG_CURSOR_SHOW : MSG_CURSOR_HIDE); }

void GameHost::setCursorAutoHide(int32_t ms) { m_window.setCursorAutoHide(ms); }

int32_t GameHost::cursorAutoHide() const { return m_window.cursorAutoHide(); }

// The window reads the settings' cursors on the main thread (full-screen switches), so they change there.
void GameHost::useCursors(std::shared_ptr<platform::Cursor> normal, std::shared_ptr<platform::Cursor> select,
                          bool showNormal) {
    onMainThread([&] {
        files::EngineSettings& settings = m_context.settings;
        if (normal) settings.normalCursor = std::move(normal);
        if (select) settings.selectCursor = std::move(select);
        if (showNormal) {
            platform::setCursor(settings.normalCursor);
            // HTCLIENT: the pointer is over the client area, so the new cursor is seen at once.
            m_window.windowProcedure(platform::wm::SetCursor, 0, 1);
        }
        return true;
    });
}

bool GameHost::addHook(script::classWindowMessageHook* hook) {
    return onMainThread([&] { return m_window.addHook(hook); });
}

bool GameHost::removeHook(script::classWindowMessageHook* hook) {
    return onMainThread([&] { return m_window.removeHook(hook); });
}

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

std::optional<std::string> GameHost::askSaveFilePath(const std::string& suggestedName) {
    SaveFileDialogRequest request{suggestedName, std::nullopt};
    m_window.send(MSG_SAVE_FILE_DIALOG, 0, reinterpret_cast<intptr_t>(&request));
    return request.chosenPath;
}

void GameHost::takePopupMenu(bool take) { m_window.popupMenuTaken = take; }

}  // namespace qeli::app
