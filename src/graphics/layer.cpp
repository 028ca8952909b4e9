// A layer's graphic, invalidation, colour filters and sprite slots. The save record is in
// layer_record.cpp, the per-frame advance in layer_set.cpp.
#include "graphics/layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graphics/colour_filters.h"
#include "graphics/layer_set.h"
#include "platform/message_box.h"

namespace qeli::graphics {

// NaN is the only value not equal to itself, and it maps to 0. Other values truncate towards zero
// and are then clamped: -2.7 gives -2, and 1e12 gives INT32_MAX.
int32_t truncatedPixel(double value) {
    if (!(value == value)) return 0;
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

Layer::Layer(LayerSet& set, int32_t layerNumber) : number(layerNumber), m_set(set) {}

Surface loadGraphicFiles(GraphicLoader& loader, const std::string& name, const std::string& alpha) {
    Surface loaded;
    // The alpha file is tried only after the colour load succeeds and an alpha name is given. A
    // failed alpha load still leaves the colour image in place.
    if (loader.load(loaded, name).ok() && !alpha.empty()) (void)loader.loadAlpha(loaded, alpha);
    return loaded;
}

void Layer::setGraphic(const std::string& name, const std::string& alpha, Surface&& loaded) {
    LayerLock lock(m_set.lock());
    m_name = name;
    m_alphaName = alpha;
    // A load that failed was reported once; the frame tick does not try it again.
    m_failedDeferredName = loaded.hasPixels() ? std::string() : name;
    graphic = std::move(loaded);
}

void Layer::setNames(const std::string& name, const std::string& alpha) {
    LayerLock lock(m_set.lock());
    m_name = name;
    m_alphaName = alpha;
    m_failedDeferredName.clear();
    graphic.clear();
}

bool Layer::loadDeferred() {
    // Returns true only when a load was attempted: the layer has a name, has no pixels, and that
    // name has not already failed. A failure records the name, so later ticks skip it.
    if (m_name.empty() || graphic.hasPixels() || m_name == m_failedDeferredName) return false;
    rebuildFilters();
    if (!graphic.hasPixels()) m_failedDeferredName = m_name;
    return true;
}

bool Layer::isTransformed() const {
    // The zoom factors count only while the zoomed flag is set.
    return (zoomed && (zoomX != 1.0 || zoomY != 1.0)) || angle != 0 || waveActive;
}

// A transformed layer may cover any point within the diagonal of its graphic from its position;
// any other layer is assumed to cover the frame.
void Layer::invalidate() {
    LayerLock lock(m_set.lock());
    if (isTransformed()) {
        // A 300x400 graphic has a diagonal of 500, so the invalidated rectangle runs from (x, y)
        // to (x + 501, y + 501).
        double d = std::sqrt(double(graphic.width()) * graphic.width() + double(graphic.height()) * graphic.height());
        m_set.invalidate(truncatedPixel(x), truncatedPixel(y), truncatedPixel(x + d + 1), truncatedPixel(y + d + 1));
    } else {
        m_set.invalidateAll();
    }
    for (const auto& sprite : m_sprites)
        if (sprite->visible && sprite->sourceSurface) invalidateSprite(*sprite);
}

void Layer::invalidateSprite(const Sprite& sprite) {
    Rect r = sprite.frameRect(truncatedPixel(x), truncatedPixel(y));
    m_set.invalidate(r.left, r.top, r.right, r.bottom);
}

void Layer::setVisible(bool show) {
    LayerLock lock(m_set.lock());
    // Invalidating before and after the change repaints both the area the layer covered and the
    // area it covers now. moveTo does the same.
    invalidate();
    visible = show;
    invalidate();
}

void Layer::moveTo(double toX, double toY) {
    LayerLock lock(m_set.lock());
    invalidate();
    x = toX;
    y = toY;
    invalidate();
}

// Filters always start from the pixels as loaded and apply in one fixed order, whatever order the
// commands that set them came in.
void Layer::rebuildFilters() {
    LayerLock lock(m_set.lock());
    if (!m_name.empty()) {
        GraphicLoader& loader = m_set.graphicLoader();
        // The graphic is reloaded from its file each time, so the filters apply once to fresh
        // pixels rather than stacking.
        if (loader.load(graphic, m_name) && !m_alphaName.empty()) (void)loader.loadAlpha(graphic, m_alphaName);
    }
    // An add or subtract colour of 0 or -1 means no filter is applied.
    if (addColour != 0 && addColour != -1) graphics::addColour(graphic, uint32_t(addColour));
    if (subtractColour != 0 && subtractColour != -1) graphics::subtractColour(graphic, uint32_t(subtractColour));
    Rect whole{0, 0, graphic.width(), graphic.height()};
    if (sepia) applySepia(graphic, whole);
    if (monochrome) applyMonochrome(graphic, whole);
    if (negative) applyNegative(graphic, whole);
    invalidate();
}

bool Layer::addSprite(std::unique_ptr<Sprite>& sprite) {
    LayerLock lock(m_set.lock());
    // At the limit, the sprite stays with the caller, because the unique_ptr is not moved, and a
    // message box names the layer.
    if (m_sprites.size() >= size_t(kMaxSprites)) {
        char text[64];
        std::snprintf(text, sizeof text, "Sprite Out of Limit\n\nGraphicLayerNumber[%d]", number);
        platform::showMessageBox("Sprite Error", text, platform::BoxButtons::Ok, platform::BoxIcon::Error);
        return false;
    }
    // After the last sprite of an equal or lower priority: equal priorities keep their order.
    auto at = std::find_if(m_sprites.begin(), m_sprites.end(),
                           [&](const auto& other) { return other->priority > sprite->priority; });
    // The owner is set before the sprite is moved into the list.
    sprite->owner = this;
    Sprite& added = **m_sprites.insert(at, std::move(sprite));
    if (added.visible) invalidateSprite(added);
    return true;
}

void Layer::removeSprite(Sprite* sprite) {
    LayerLock lock(m_set.lock());
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [&](const auto& s) { return s.get() == sprite; });
    if (it == m_sprites.end()) return;
    invalidateSprite(**it);
    m_sprites.erase(it);
}

void Layer::removeSpritesFromPage(int32_t page) {
    // Removes the sprites on the given page and on every page after it.
    removeSpritesWhere([page](const Sprite& s) { return s.page >= page; });
}

void Layer::removeSpritesWhere(const std::function<bool(const Sprite&)>& which) {
    LayerLock lock(m_set.lock());
    std::erase_if(m_sprites, [&](const std::unique_ptr<Sprite>& s) {
        if (!which(*s)) return false;
        invalidateSprite(*s);
        return true;
    });
}

void Layer::removeAllSprites() {
    LayerLock lock(m_set.lock());
    for (const auto& sprite : m_sprites) invalidateSprite(*sprite);
    m_sprites.clear();
}

std::vector<std::unique_ptr<Sprite>> Layer::takeAllSprites() {
    LayerLock lock(m_set.lock());
    for (const auto& sprite : m_sprites) invalidateSprite(*sprite);
    // The areas are invalidated first, then ownership of all sprites passes to the caller and the
    // list is left empty.
    return std::exchange(m_sprites, {});
}

void Layer::withdrawSource(const Surface* surface) {
    // Sprites that refer to the surface stay in the list; only their source pointer is cleared.
    for (const auto& sprite : m_sprites)
        if (sprite->sourceSurface == surface) sprite->sourceSurface = nullptr;
}

}  // namespace qeli::graphics
