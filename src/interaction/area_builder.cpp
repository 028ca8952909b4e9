/*
 * Turns an area definition into a hit area in the selector plus up to three cell sprites, one for
 * each look of the button. build checks the definition, the renderer and the layer, places the
 * rectangle relative to the layer, then hands over to rebuildPictures. Each sprite it makes is
 * recorded in m_made together with its layer, which is how removePictures and removeSprites, the
 * latter also run by the destructor, find and take sprites off again. All layer work happens with
 * the layer lock held.
 */
#include "interaction/area_builder.h"

#include <algorithm>
#include <memory>

#include "graphics/command_support.h"
#include "graphics/layer.h"

namespace qeli::interaction {

namespace {

// Button pictures loop through their cells while shown.
constexpr int32_t kButtonPlayMode = 2;

}  // namespace

// Returns null before addArea when the definition is off, there is no renderer, or the layer is
// missing or hidden, so no area is registered under the id.
HitArea* AreaBuilder::build(int32_t id, const AreaDefinition& d, bool hover) {
    if (!d.enabled || !m_c.services.renderer) return nullptr;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    graphics::Layer* layer = graphics::findLayer(m_c, d.layer);
    if (!layer || !layer->visible) return nullptr;
    // The definition is relative to its layer: a rect left of 10 on a layer at x 100 becomes 110
    // on screen.
    const int32_t dx = graphics::truncatedPixel(layer->x), dy = graphics::truncatedPixel(layer->y);
    HitArea& area = m_selector.addArea(id);
    m_selector.setRectangle(area, {d.rect.left + dx, d.rect.top + dy, d.rect.right + dx, d.rect.bottom + dy});
    if (hover) area.kind = AreaKind::Hover;
    area.noKeyboardFocus = true;
    area.handCursor = true;
    area.disabled = false;
    area.focusSound = d.focusSound;
    area.selectSound = d.selectSound;
    area.disabledClickSound = d.disabledClickSound;
    rebuildPictures(area, d);
    return &area;
}

void AreaBuilder::rebuildPictures(HitArea& area, const AreaDefinition& d) {
    if (!m_c.services.renderer) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    // The old sprites go first so a rebuild never stacks pictures. Because removePictures also
    // nulls all three pointers, a missing layer leaves the area with no pictures at all.
    removePictures(area);
    graphics::Layer* layer = graphics::findLayer(m_c, d.layer);
    graphics::Layer* images = graphics::findLayer(m_c, d.imageLayer);
    if (!layer || !images) return;
    // The sprites sit on the area's own layer but take their cells from the image layer's graphic.
    area.normalImage = makePicture(*layer, *images, d, d.normalCell);
    area.focusedImage = makePicture(*layer, *images, d, d.focusedCell);
    area.disabledImage = makePicture(*layer, *images, d, d.disabledCell);
    // The selector shows the right one at its next highlight update.
    area.state = HighlightState::Initial;
}

graphics::Sprite* AreaBuilder::makePicture(graphics::Layer& on, graphics::Layer& images, const AreaDefinition& d,
                                           int32_t cell) {
    // A cell of -1 means that look has no picture.
    if (cell == -1) return nullptr;
    auto sprite = std::make_unique<graphics::Sprite>();
    sprite->type = graphics::SpriteType::Cell;
    if (!sprite->startCells(&images.graphic, cell, d.imageX, d.imageY, kButtonPlayMode, false)) return nullptr;
    // Read before addSprite, which takes the unique_ptr and may leave it empty.
    graphics::Sprite* made = sprite.get();
    if (!on.addSprite(sprite)) return nullptr;
    // Recorded so the sprite can be removed later through this builder.
    m_made.push_back({&on, made});
    return made;
}

void AreaBuilder::removePictures(HitArea& area) {
    // Only pointers this builder made are removed from their layer; any other pointer is simply
    // cleared.
    for (graphics::Sprite** picture : {&area.normalImage, &area.focusedImage, &area.disabledImage}) {
        auto made = std::find_if(m_made.begin(), m_made.end(), [&](const Made& m) { return m.sprite == *picture; });
        if (*picture && made != m_made.end()) {
            // Invalidated before removal so the region the sprite covered is redrawn.
            made->layer->invalidate();
            made->layer->removeSprite(made->sprite);
            m_made.erase(made);
        }
        *picture = nullptr;
    }
}

void AreaBuilder::removeSprites() {
    // Returns early without taking the lock when nothing was built, as the destructor does.
    if (m_made.empty()) return;
    graphics::LayerLock lock(graphics::layerLock(m_c));
    for (const Made& m : m_made) {
        m.layer->invalidate();
        m.layer->removeSprite(m.sprite);
    }
    m_made.clear();
}

}  // namespace qeli::interaction
