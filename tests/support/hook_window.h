// The game window as a wait for the player sees it in tests: its hook list, client points taken
// as game-screen points, and the messages a test hands in, at once or as soon as a hook joins.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "script/services.h"
#include "script/window_message_hook.h"

namespace qeli::testing {

class HookWindow final : public script::GameWindowHost {
public:
    void returnToTitle(bool) override {}
    void close() override {}
    bool confirm(script::ConfirmKind, const std::string&, const std::string&) override { return false; }
    bool writeSystemData() override { return true; }
    bool writeAlreadyData() override { return true; }
    void setCaption(const std::string&) override {}
    bool addHook(script::classWindowMessageHook* hook) override;
    bool removeHook(script::classWindowMessageHook* hook) override;
    script::GamePoint mapMousePoint(int32_t x, int32_t y) const override { return {x, y}; }
    script::GamePoint cursorPosition() override { return cursor; }
    void moveCursor(int32_t x, int32_t y) override { cursor = {x, y}; }
    void takePopupMenu(bool) override {}
    void switchFullScreen(bool) override {}
    void showCursor(bool) override {}
    void setCursorAutoHide(int32_t) override {}
    int32_t cursorAutoHide() const override { return 0; }
    void useCursors(std::shared_ptr<platform::Cursor>, std::shared_ptr<platform::Cursor>, bool) override {}
    std::optional<std::string> askSaveFilePath(const std::string&) override { return std::nullopt; }

    // To every hook now.
    void deliver(const platform::WindowMessage& message);

    // Handed to the next hook that joins.
    std::vector<platform::WindowMessage> pending;
    script::GamePoint cursor{-1000, -1000};
    int hooksAdded = 0;

private:
    std::vector<script::classWindowMessageHook*> m_hooks;
};

// A left click at a game-screen point, as the window passes it on.
platform::WindowMessage leftClick(int x, int y);

}  // namespace qeli::testing
