/*
 * Puts each mode icon's sprite on the layer its slot names, and takes it off again. A slot
 * remembers the sprite it made and the layer that sprite went on (spriteLayer), so a later hide
 * looks in the right place even if the slot's layer setting changed. Showing and hiding both take
 * the layer lock. Both also check that the layer still holds that sprite before touching it.
 * synchroniseModeIcons calls show or hide for each icon from the three PlayModes flags.
 */
#include "interaction/mode_icons.h"

#include <algorithm>
#include <memory>

#include "graphics/command_support.h"
#include "graphics/layer.h"
#include "interaction/interaction.h"

namespace qeli::interaction {

namespace {

// The sprite a slot made, if its layer still holds it (a script may have cleared the layer's sprites).
bool stillShown(graphics::Layer* layer, const graphics::Sprite* sprite) {
    // Only pointers are compared and the sprite is never dereferenced, so a pointer left over from
    // a cleared layer is simply not found.
    if (!layer || !sprite) return false;
    const auto& sprites = layer->sprites();
    return std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.get() == sprite; });
}

bool allZero(const ModeIconSlot& s) { return !s.layer && !s.x && !s.y && !s.imageLayer && !s.cell; }

}  // namespace

void showModeIcon(script::ScriptContext& c, ModeIcon which) {
    if (!c.services.renderer) return;
    ModeIconSlot& slot = interactionOf(c).clickAreas.icons[size_t(which)];
    graphics::LayerLock lock(graphics::layerLock(c));
    // If the sprite is already on screen, a second show adds no second sprite. If the layer no
    // longer holds the slot's sprite, the next line forgets it and a new one is built.
    if (stillShown(graphics::findLayer(c, slot.spriteLayer), slot.sprite)) return;
    slot.sprite = nullptr;
    graphics::Layer* target = graphics::findLayer(c, slot.layer);
    graphics::Layer* images = graphics::findLayer(c, slot.imageLayer);
    if (allZero(slot) || !target || !images) return;
    auto sprite = std::make_unique<graphics::Sprite>();
    sprite->type = graphics::SpriteType::Cell;
    sprite->priority = 1;
    // The cell sprite starts at the slot's cell of the image layer's graphic, placed at the slot's
    // x and y. On failure the unique_ptr frees it and the slot stays empty.
    if (!sprite->startCells(&images->graphic, slot.cell, slot.x, slot.y, 0, true)) return;
    graphics::Sprite* made = sprite.get();
    // The raw pointer is taken before addSprite receives the owning pointer. The slot records it
    // only once the layer has accepted the sprite.
    if (!target->addSprite(sprite)) return;
    slot.sprite = made;
    // This is remembered so that hideModeIcon searches this layer even after the script points the
    // slot at another layer.
    slot.spriteLayer = slot.layer;
    target->invalidate();
}

void hideModeIcon(script::ScriptContext& c, ModeIcon which) {
    ModeIconSlot& slot = interactionOf(c).clickAreas.icons[size_t(which)];
    if (!slot.sprite || !c.services.renderer) return;
    graphics::LayerLock lock(graphics::layerLock(c));
    graphics::Layer* target = graphics::findLayer(c, slot.spriteLayer);
    // If a script cleared the layer, the sprite is already gone and only the slot is reset.
    if (stillShown(target, slot.sprite)) {
        target->invalidate();
        target->removeSprite(slot.sprite);
    }
    slot.sprite = nullptr;
}

void setModeIconShown(script::ScriptContext& c, ModeIcon which, bool shown) {
    if (shown) return showModeIcon(c, which);
    hideModeIcon(c, which);
}

void synchroniseModeIcons(script::ScriptContext& c) {
    const PlayModes& modes = interactionOf(c).modes;
    setModeIconShown(c, ModeIcon::Auto, modes.autoMode);
    setModeIconShown(c, ModeIcon::AlreadySkip, modes.alreadySkip);
    setModeIconShown(c, ModeIcon::Skip, modes.skip);
}

}  // namespace qeli::interaction
