#include "app/text_box_input.h"

#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace qeli::app {

namespace {

// Keys that only edit (Backspace, Space, '.', the keypad's digits, the arrows) and the Decide keys,
// which would otherwise answer the game while the player types.
bool keptByBox(const interaction::Interaction& interaction, int key) {
    namespace vk = platform::vk;
    if (key == vk::Back || key == vk::Space || key == vk::OemPeriod) return true;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return true;
    if (key >= vk::Left && key <= vk::Down) return true;
    return interaction.keys.decide.contains(static_cast<uintptr_t>(key));
}

}  // namespace

bool textBoxTakesInput(text::TextBox& box, const interaction::Interaction& interaction, uint32_t message,
                       uintptr_t wParam, int32_t gameX, int32_t gameY) {
    namespace wm = platform::wm;
    switch (message) {
    case wm::Char: return box.typeByte(static_cast<uint8_t>(wParam));
    case wm::ImeComposition: return box.compositionChanged();
    case wm::KeyDown:
        if (!box.isOpen()) return false;
        box.editKey(static_cast<int>(wParam), interaction.input.keyDown[platform::vk::Shift]);
        return keptByBox(interaction, static_cast<int>(wParam));
    case wm::KeyUp: return box.isOpen() && keptByBox(interaction, static_cast<int>(wParam));
    case wm::LButtonDown: return box.press(gameX, gameY, true);
    case wm::LButtonUp: return box.press(gameX, gameY, false);
    default: return false;
    }
}

}  // namespace qeli::app
