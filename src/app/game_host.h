// The game window's host: what the game thread asks of the game window and of the player's files,
// run on the main thread through the call queue with typed arguments.
#pragma once

#include "script/services.h"

namespace qeli::app {

class classMainWindow;

class GameHost final : public script::GameWindowHost {
public:
    // The player's files are those of the context's engine.
    GameHost(classMainWindow& window, script::ScriptContext& context) : m_window(window), m_context(context) {}

    void returnToTitle(bool noQuestion) override;
    void close() override;
    bool confirm(script::ConfirmKind kind, const std::string& caption, const std::string& text) override;
    bool writeSystemData() override;
    bool writeAlreadyData() override;
    void setCaption(const std::string& cp932Title) override;
    bool addHook(script::classWindowMessageHook* hook) override;
    bool removeHook(script::classWindowMessageHook* hook) override;
    script::GamePoint mapMousePoint(int32_t clientX, int32_t clientY) const override;
    script::GamePoint cursorPosition() override;
    void moveCursor(int32_t clientX, int32_t clientY) override;
    void takePopupMenu(bool take) override;

private:
    classMainWindow& m_window;
    script::ScriptContext& m_context;
};

}  // namespace qeli::app
