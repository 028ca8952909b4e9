/*
 * Puts the text-window group's layers aside for the lifetime of the object and restores them when
 * it is destroyed. The constructor works under the layer lock. For each layer it saves the
 * visibility, text position and recorded mark, moves the character sprites (glyphs and the text
 * cursor) out while handing the pictures back to the layer, and then hides the layer. The
 * destructor puts the characters back in their remembered drawing order, places any sprites added
 * in the meantime after them, and restores the saved state.
 */
#include "interaction/history_aside.h"

#include <algorithm>
#include <map>

#include "graphics/command_support.h"
#include "script/script_context.h"
#include "text/layer_text.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace {

bool isCharacter(const graphics::Sprite& s) {
    return graphics::isGlyph(s.type) || s.type == graphics::SpriteType::TextCursor;
}

}  // namespace

TextWindowsAside::TextWindowsAside(script::ScriptContext& c) : m_c(c) {
    // Without text windows or a layer set nothing is put aside, and the destructor then returns
    // early on the empty list.
    if (!c.services.textWindows || !graphics::layersOf(c)) return;
    graphics::LayerLock lock(graphics::layerLock(c));
    for (int32_t number : c.services.textWindows->group()) {
        graphics::Layer* layer = graphics::findLayer(c, number);
        // A layer listed twice is put aside once.
        if (layer && std::ranges::none_of(m_windows, [&](const Window& w) { return w.layer == layer; }))
            putAside(*layer);
    }
}

TextWindowsAside::~TextWindowsAside() {
    if (m_windows.empty()) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    for (Window& window : m_windows) giveBack(window);
}

void TextWindowsAside::putAside(graphics::Layer& layer) {
    text::LayerText& text = text::textOf(layer);
    Window w{&layer, layer.visible, text.cursorX, text.cursorY, text.lastX, text.lastY, text.recorded, {}, {}};
    for (std::unique_ptr<graphics::Sprite>& sprite : layer.takeAllSprites()) {
        // order records every sprite, characters and pictures alike, so giveBack can interleave
        // them again as they were.
        w.order.push_back(sprite.get());
        if (isCharacter(*sprite)) w.characters.push_back(std::move(sprite));
        else layer.addSprite(sprite);
    }
    layer.setVisible(false);
    m_windows.push_back(std::move(w));
}

void TextWindowsAside::giveBack(Window& w) {
    // Keyed by raw pointer so the pointers in w.order can find their owners; each sprite lives
    // either in the layer or in characters.
    std::map<graphics::Sprite*, std::unique_ptr<graphics::Sprite>> pool;
    for (auto& sprite : w.layer->takeAllSprites()) pool.emplace(sprite.get(), std::move(sprite));
    for (auto& sprite : w.characters) pool.emplace(sprite.get(), std::move(sprite));
    // The original order first, then anything the game put there meanwhile.
    for (graphics::Sprite* sprite : w.order) {
        auto found = pool.find(sprite);
        // A picture that was removed from the layer while it was aside is not in the pool and is
        // skipped.
        if (found == pool.end()) continue;
        w.layer->addSprite(found->second);
        pool.erase(found);
    }
    // Sprites left over are added in pointer order, since std::map sorts by key, not in the order
    // they were added.
    for (auto& [raw, sprite] : pool) w.layer->addSprite(sprite);
    text::LayerText& text = text::textOf(*w.layer);
    text.cursorX = w.cursorX;
    text.cursorY = w.cursorY;
    text.lastX = w.lastX;
    text.lastY = w.lastY;
    text.recorded = w.recorded;
    w.layer->setVisible(w.visible);
}

}  // namespace qeli::interaction
