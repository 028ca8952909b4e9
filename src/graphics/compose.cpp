/*
 * Draws a layer set onto a target surface, walking the layers in number order between two bounds.
 * It skips hidden, fully transparent and cached layers, lets filter layers recolour what is
 * already drawn, and draws every other layer's graphic (plain, transformed or waving) followed by
 * its sprites. Each layer's transmittance of 0..1000 becomes a transparency of 0..255, stored on
 * the layer as it is drawn. makeCache composes the layers up to one number onto a white surface,
 * so later compose calls can start from that picture and skip those layers. All of the drawing
 * holds the set's lock.
 */
#include "graphics/compose.h"

#include <algorithm>
#include <cmath>

#include "graphics/blit.h"
#include "graphics/colour_filters.h"
#include "graphics/layer_transform.h"
#include "graphics/weather.h"

namespace qeli::graphics {

namespace {

void drawSurface(Surface& target, int32_t x, int32_t y, const Surface& source, const Rect& from, const Rect& clip,
                 int32_t transparency, int flags) {
    // Shadow mode uses the shadow blit instead. Both blits clip against `clip` and take the source
    // rectangle by its four edges.
    if (flags & kComposeShadow) {
        blitShadowClipped(target, x, y, source, from.left, from.top, from.right, from.bottom, clip, transparency);
    } else {
        blitClipped(target, x, y, source, from.left, from.top, from.right, from.bottom, clip, transparency);
    }
}

void applyFilterLayer(const Layer& layer, Surface& target, const Rect& clip) {
    // Any kind other than these three filters draws nothing here.
    switch (static_cast<int32_t>(layer.graphic.kind())) {
    case kSepiaLayer: applySepia(target, clip); break;
    case kMonochromeLayer: applyMonochrome(target, clip); break;
    case kNegativeLayer: applyNegative(target, clip); break;
    default: break;
    }
}

// Row j goes to y + j, shifted sideways along a sine of `half waves` half periods over the height.
void drawWaving(Surface& target, const Layer& layer, int32_t x, int32_t y, const Rect& clip, int32_t transparency,
                int flags) {
    const Surface& g = layer.graphic;
    double amplitude = layer.waveAmplitude;
    // While blending, the amplitude is lowered by the remaining blend time times the rate. For
    // example, amplitude 20, time 100 and rate 0.1 give 10.
    if (layer.waveBlendTime > 0) amplitude = layer.waveAmplitude - layer.waveBlendTime * layer.waveAmplitudeRate;
    auto phase = static_cast<int32_t>(layer.wavePhase);
    for (int32_t j = 0; j < g.height(); ++j) {
        // Rows outside the clip are skipped before any sine is worked out.
        if (y + j < clip.top || y + j >= clip.bottom) continue;
        // The angle spans waveHalfWaves times pi over the graphic's height. With 2 half waves on
        // 100 rows and phase 0, row 25 lands at pi/2 and gets the full amplitude as its shift.
        double turn = double(layer.waveHalfWaves) / g.height() * (j + phase) * 3.141592;
        auto shift = static_cast<int32_t>(amplitude * std::sin(turn));
        drawSurface(target, x + shift, y + j, g, {0, j, g.width(), j + 1}, clip, transparency, flags);
    }
}

void drawLayer(Surface& target, Layer& layer, const Rect& clip, int32_t effectLevel, int flags) {
    int32_t x = truncatedPixel(layer.x - layer.originX), y = truncatedPixel(layer.y - layer.originY);
    const Surface& g = layer.graphic;
    if (!g.hasPixels()) return;
    // A zoom of exactly 1 in both directions draws unzoomed, even when zooming is switched on.
    bool zoomed = layer.zoomed && (layer.zoomX != 1.0 || layer.zoomY != 1.0);
    // Zoom or rotation is checked first, so a transformed layer is never drawn waving.
    if (zoomed || layer.angle != 0) {
        PlacedSurface placed = transformedLayer(layer, x, y);
        // When the transform gives no surface, the layer's graphic is not drawn.
        if (placed.surface) {
            const Surface& s = *placed.surface;
            drawSurface(target, placed.x, placed.y, s, {0, 0, s.width(), s.height()}, clip, layer.transparency, flags);
        }
    } else if (layer.waveActive && effectLevel >= 1) {
        drawWaving(target, layer, x, y, clip, layer.transparency, flags);
    } else {
        drawSurface(target, x, y, g, {0, 0, g.width(), g.height()}, clip, layer.transparency, flags);
    }
}

// A colour-drawn font glyph takes its text colour (resolved now: it may name a GlobalFlag) in its
// rectangle of the font graphic before it is drawn.
void paintFontGlyph(const Sprite& sprite, const GlyphSource* glyphs) {
    Surface* font = sprite.ownSurface.get();
    // A font is repainted only when it is the sprite's own surface, is also its source, and is not
    // colour-keyed.
    if (!font || font != sprite.sourceSurface || font->kind() == SurfaceKind::ColourKey) return;
    int32_t value = sprite.textAttributes[1];
    // Without a glyph source, the value itself is used as the colour with its top byte dropped.
    uint32_t colour = glyphs ? glyphs->textColour(value) : uint32_t(value) & 0xFFFFFF;
    const Rect& r = sprite.source;
    font->fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, colour);
}

void drawSprites(Surface& target, const Layer& layer, const Rect& clip, int flags, const GlyphSource* glyphs) {
    int32_t x = truncatedPixel(layer.x - layer.originX), y = truncatedPixel(layer.y - layer.originY);
    // Layers flagged spritesIgnoreTransmittance draw their sprites opaque, whatever the layer's
    // own transmittance.
    int32_t transparency = layer.spritesIgnoreTransmittance ? 0 : layer.transparency;
    // A mask counts only when it is active and not Empty. Then every sprite of the layer goes
    // through it.
    bool throughMask = layer.maskActive && layer.mask.kind() != SurfaceKind::Empty;
    for (const auto& sprite : layer.sprites()) {
        if (!sprite->visible || !sprite->sourceSurface) continue;
        // The glyph is recoloured in its font surface before that surface is read as the source
        // below.
        if (sprite->type == SpriteType::FontGlyph) paintFontGlyph(*sprite, glyphs);
        const Surface& source = *sprite->sourceSurface;
        const Rect& from = sprite->source;
        int32_t sx = x + sprite->x, sy = y + sprite->y;
        if (throughMask) {
            // The mask blend has no clip of its own: limit the source to the clip instead.
            Rect part = intersect({sx, sy, sx + from.right - from.left, sy + from.bottom - from.top}, clip);
            if (isEmpty(part)) continue;
            // The source edges shift by how far the clipped part lies inside the sprite. A sprite
            // at sx 10 clipped at left 15 starts its source 5 pixels later.
            blitThroughMask(target, part.left, part.top, source, from.left + part.left - sx, from.top + part.top - sy,
                            from.left + part.right - sx, from.top + part.bottom - sy, transparency, layer.mask);
        } else {
            drawSurface(target, sx, sy, source, from, clip, transparency, flags);
        }
    }
}

}  // namespace

int32_t transparencyOf(double transmittance) {
    if (transmittance < 0) return 0;
    if (transmittance >= 1000) return 255;
    // For example, 500 gives 127, since 127.5 is truncated.
    return static_cast<int32_t>(transmittance * 0.255);
}

bool compose(LayerSet& set, Surface& target, const Rect& clip, int32_t maxNumber, int32_t minNumber, int flags,
             const LayerCache* cache) {
    LayerLock lock(set.lock());
    // The clip is limited to the target. An empty result, or suspended drawing, draws nothing and
    // returns false.
    Rect area = intersect(clip, {0, 0, target.width(), target.height()});
    if (set.drawingSuspended || isEmpty(area)) return false;
    int32_t skipUpTo = std::numeric_limits<int32_t>::min();
    // An active cache with pixels is laid down first as the base. Layers up to its number are then
    // skipped.
    if (cache && cache->active && cache->surface.hasPixels()) {
        const Surface& c = cache->surface;
        blitClipped(target, 0, 0, c, 0, 0, c.width(), c.height(), area, 0);
        skipUpTo = cache->number;
    }
    const bool skipWeather = (flags & kComposeSkipWeather) && set.weather;
    for (const auto& entry : set.layers()) {
        Layer& layer = *entry;
        if (layer.number < minNumber) continue;
        // The early break relies on the layers coming in ascending number order.
        if (layer.number > maxNumber) break;
        if (skipWeather && set.weather->isWeatherLayer(layer.number)) continue;
        // When the cache is active but has no pixels, skipUpTo stays at the lowest int, so no
        // layer is skipped.
        if (cache && cache->active && layer.number <= skipUpTo) continue;
        layer.transparency = transparencyOf(layer.transmittance);
        // A transparency of 255 means fully transparent.
        if (layer.transparency == 255 || !layer.visible) continue;
        // Filter layers (kinds above 10000) draw nothing themselves but filter what lies below.
        if (static_cast<int32_t>(layer.graphic.kind()) > 10000) {
            applyFilterLayer(layer, target, area);
            continue;
        }
        drawLayer(target, layer, area, set.effectLevel(), flags);
        drawSprites(target, layer, area, flags, set.glyphs);
    }
    return true;
}

bool makeCache(LayerCache& cache, LayerSet& set, int32_t number, int32_t width, int32_t height) {
    LayerLock lock(set.lock());
    // Marked inactive first, so a failed create leaves the cache switched off.
    cache.active = false;
    if (!cache.surface.create(width, height)) return false;
    cache.surface.fill(0xFFFFFF);
    // Layers up to `number` are drawn over white. The result of compose is not checked.
    compose(set, cache.surface, {0, 0, width, height}, number);
    cache.number = number;
    cache.active = true;
    return true;
}

}  // namespace qeli::graphics
