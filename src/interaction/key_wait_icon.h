// The key-wait icon: an animated cell of the system graphic (system.qlg, loaded at start-up) shown
// beside the current text window's text while a key wait waits, placed by that window's position
// mode (KeyWaitIconPositionSet).
#pragma once

#include <cstdint>

namespace qeli::graphics {
class Layer;
class Sprite;
}  // namespace qeli::graphics
namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

// Where the icon goes for one text layer.
struct KeyWaitIconPosition {
    // 0 the rectangle's bottom-right corner less 30; 1 (x, y); 2 and 3 from the rectangle's top-left
    // and bottom-right corners; 4 from the text's output position.
    int32_t mode = 0;
    int32_t x = 0, y = 0;
};

// Shown for one key wait, removed when it goes.
class KeyWaitIcon {
public:
    explicit KeyWaitIcon(script::ScriptContext& context) : m_c(context) {}
    ~KeyWaitIcon() { hide(); }
    KeyWaitIcon(const KeyWaitIcon&) = delete;
    KeyWaitIcon& operator=(const KeyWaitIcon&) = delete;

    // Nothing when the icon is off, there is no current text layer or no such cell.
    void show();
    void hide();

private:
    script::ScriptContext& m_c;
    graphics::Layer* m_layer = nullptr;
    graphics::Sprite* m_sprite = nullptr;
};

}  // namespace qeli::interaction
