// The text windows while the history view is open: each layer of the text-window group is put
// aside (visibility, text position, recorded mark, its characters) and hidden, its pictures staying
// in place, and is given back exactly as it was when the view closes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/layer.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

class TextWindowsAside {
public:
    // Puts the group's layers aside; the caller holds no layer lock.
    explicit TextWindowsAside(script::ScriptContext& context);
    // Gives them back; whatever the view drew into them must be gone by then.
    ~TextWindowsAside();
    TextWindowsAside(const TextWindowsAside&) = delete;
    TextWindowsAside& operator=(const TextWindowsAside&) = delete;

private:
    struct Window {
        graphics::Layer* layer = nullptr;
        bool visible = false;
        int32_t cursorX = 0, cursorY = 0, lastX = 0, lastY = 0;
        bool recorded = false;
        // Every sprite in drawing order; the characters are held here, the pictures stay in the layer.
        std::vector<graphics::Sprite*> order;
        std::vector<std::unique_ptr<graphics::Sprite>> characters;
    };
    void putAside(graphics::Layer& layer);
    static void giveBack(Window& window);

    script::ScriptContext& m_c;
    std::vector<Window> m_windows;
};

}  // namespace qeli::interaction
