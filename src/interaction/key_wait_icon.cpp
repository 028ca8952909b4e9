/*
 * Puts the key-wait icon on the current text window's layer and takes it off again. show returns
 * early if the icon is switched off, a renderer or text windows are missing, or a sprite is
 * already up. Otherwise, under the layer lock, it places a looping cell sprite by the layer's
 * position entry. hide removes the sprite under the same lock, and the destructor calls hide, so
 * the icon lasts as long as the object.
 */
#include "interaction/key_wait_icon.h"

#include <memory>

#include "graphics/command_support.h"
#include "graphics/layer.h"
#include "interaction/interaction.h"
#include "text/layer_text.h"
#include "text/text_services.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace {

// The icon loops through its cells.
constexpr int32_t kIconPlayMode = 2;
// For a text rectangle with right 640 and bottom 480, mode 0 places the icon at (610, 450).
constexpr int32_t kCornerInset = 30;

// Mode 1 and any unknown mode both use x and y as absolute coordinates.
std::pair<int32_t, int32_t> iconPlace(const text::LayerText& text, const KeyWaitIconPosition& at) {
    const graphics::Rect& r = text.rect;
    switch (at.mode) {
    case 0: return {r.right - kCornerInset, r.bottom - kCornerInset};
    case 1: return {at.x, at.y};
    case 2: return {r.left + at.x, r.top + at.y};
    case 3: return {r.right + at.x, r.bottom + at.y};
    case 4: return {text.cursorX + at.x, text.cursorY + at.y};
    default: return {at.x, at.y};
    }
}

}  // namespace

void KeyWaitIcon::show() {
    const Interaction& in = interactionOf(m_c);
    // Checking m_sprite makes a repeated show do nothing. After hide, show can place the icon
    // again, as the history view does.
    if (!in.keyWait.iconOn || !m_c.services.renderer || !m_c.services.textWindows || m_sprite) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    graphics::LayerSet* layers = graphics::layersOf(m_c);
    graphics::Layer* layer = layers ? text::windowsOf(m_c).currentLayer(*layers) : nullptr;
    if (!layer) return;
    const auto found = in.keyWait.iconPositions.find(layer->number);
    // A layer with no entry gets mode 0 at the rectangle's corner.
    const KeyWaitIconPosition at = found != in.keyWait.iconPositions.end() ? found->second : KeyWaitIconPosition{};
    const auto [x, y] = iconPlace(text::textOf(*layer), at);
    auto sprite = std::make_unique<graphics::Sprite>();
    sprite->type = graphics::SpriteType::Cell;
    // On failure, the unique_ptr frees the sprite and nothing is remembered.
    if (!sprite->startCells(&in.systemGraphic, in.keyWait.iconCell, x, y, kIconPlayMode, true)) return;
    // The raw pointer is taken before addSprite, which receives the owning pointer.
    graphics::Sprite* made = sprite.get();
    if (!layer->addSprite(sprite)) return;
    m_layer = layer;
    m_sprite = made;
    layer->invalidate();
}

void KeyWaitIcon::hide() {
    if (!m_sprite) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    // The layer is invalidated while the sprite is still on it, so its area gets redrawn.
    m_layer->invalidate();
    m_layer->removeSprite(m_sprite);
    // Clearing both pointers makes the destructor's call to hide harmless after an explicit hide.
    m_sprite = nullptr;
    m_layer = nullptr;
}

}  // namespace qeli::interaction
