// One message box drawn with Dear ImGui: the icon, the text wrapped as the system box wraps it, and the
// buttons centred below with the focused one framed; the keyboard as box_keyboard.h says. Over the
// game's picture it is a modal popup with the caption as its title; in a window of its own (the
// window's title is the caption) it fills the window, whose size it reports. Main thread only.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/box_keyboard.h"
#include "platform/game_window.h"
#include "platform/message_box.h"

namespace qeli::platform {

class SdlBoxView {
public:
    SdlBoxView(MessageBoxRequest request, bool alone) : m_request(std::move(request)), m_keys(m_request.buttons), m_alone(alone) {}

    // Inside a Dear ImGui frame.
    void draw();
    void handleKey(SDL_Scancode key, bool shift);
    // The close button of the box's own window: Escape's answer, where the box has one (the system
    // box's close button is disabled elsewhere). A box over the game's picture has no close button.
    void close() {
        if (m_alone && !m_answer) m_answer = escapeAnswer(m_request.buttons);
    }
    std::optional<BoxAnswer> answer() const { return m_answer; }
    // The size the box took in its last frame, when it is alone in its window.
    std::optional<ClientSize> laidOutSize() const { return m_size; }

private:
    // Returns the size the contents take, padding included.
    ClientSize drawContents();
    void drawIcon();
    float drawButtons(float left, float right);

    MessageBoxRequest m_request;
    BoxKeyboard m_keys;
    bool m_alone;
    std::optional<BoxAnswer> m_answer;
    std::optional<ClientSize> m_size;
};

}  // namespace qeli::platform
