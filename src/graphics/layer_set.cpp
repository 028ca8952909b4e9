// The layer stack and its per-frame advance: weather spawning, then for each layer deferred loads,
// scrolls, fades, zoom and rotation scrolls, waves, particle motion and sprite animation.
#include "graphics/layer_set.h"

#include <algorithm>
#include <cmath>

#include "graphics/weather.h"

namespace qeli::graphics {

// The renderer's lock, effect level and loader are kept by address, so they must outlive the set.
LayerSet::LayerSet(int32_t frameWidth, int32_t frameHeight, Shared shared)
    : m_lock(&shared.lock),
      m_effectLevel(&shared.effectLevel),
      m_loader(&shared.loader),
      m_frameWidth(frameWidth),
      m_frameHeight(frameHeight) {
    weather = shared.weather;
}

// The owned lock, files and loader are declared before the pointers to them, so they exist when
// m_lock and m_loader take their addresses.
LayerSet::LayerSet(int32_t frameWidth, int32_t frameHeight)
    : m_ownLock(std::make_unique<std::recursive_mutex>()),
      m_ownFiles(std::make_unique<files::GameFiles>()),
      m_ownLoader(std::make_unique<GraphicLoader>(*m_ownFiles)),
      m_lock(m_ownLock.get()),
      m_effectLevel(&m_ownEffectLevel),
      m_loader(m_ownLoader.get()),
      m_frameWidth(frameWidth),
      m_frameHeight(frameHeight) {}

LayerSet::~LayerSet() {
    // Layers are destroyed under the lock, before the members that may own that lock.
    LayerLock guard(lock());
    m_layers.clear();
}

void LayerSet::refreshGlyphs() {
    LayerLock guard(lock());
    // Without a glyph source nothing is rendered again, but the whole frame is still redrawn.
    if (glyphs) {
        for (const auto& layer : m_layers)
            for (const auto& sprite : layer->sprites())
                if (isGlyph(sprite->type)) glyphs->renderGlyph(*sprite);
    }
    invalidateAll();
}

Layer* LayerSet::find(int32_t number) const {
    for (const auto& layer : m_layers)
        if (layer->number == number) return layer.get();
    return nullptr;
}

Layer& LayerSet::create(int32_t number) {
    LayerLock guard(lock());
    // The new layer goes before the first larger number, so the vector stays sorted: among 1, 5,
    // 5, 9 a new 5 goes just before 9.
    auto at = std::find_if(m_layers.begin(), m_layers.end(), [&](const auto& l) { return l->number > number; });
    return **m_layers.insert(at, std::make_unique<Layer>(*this, number));
}

void LayerSet::remove(int32_t number) {
    LayerLock guard(lock());
    auto it = std::find_if(m_layers.begin(), m_layers.end(), [&](const auto& l) { return l->number == number; });
    if (it == m_layers.end()) return;
    // Every layer, this one included, drops sprites that show the graphic before it is freed, and
    // its area is redrawn.
    for (const auto& layer : m_layers) layer->withdrawSource(&(*it)->graphic);
    (*it)->invalidate();
    m_layers.erase(it);
}

void LayerSet::swap(int32_t numberA, int32_t numberB) {
    LayerLock guard(lock());
    if (numberA == numberB) return;
    // In swap(3, 7) with no layer 7, a 7 is made, slots and numbers are exchanged so the old 3
    // becomes 7, and the made layer, now 3, is removed. Exchanging both keeps the vector sorted.
    bool madeA = !find(numberA), madeB = !find(numberB);
    Layer& a = madeA ? create(numberA) : *find(numberA);
    Layer& b = madeB ? create(numberB) : *find(numberB);
    auto slotOf = [&](Layer& l) {
        return std::find_if(m_layers.begin(), m_layers.end(), [&](const auto& p) { return p.get() == &l; });
    };
    std::iter_swap(slotOf(a), slotOf(b));
    std::swap(a.number, b.number);
    // The layer made for the exchange now carries the other number.
    if (madeA) remove(numberB);
    if (madeB) remove(numberA);
    invalidateAll();
}

void LayerSet::invalidate(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Empty or inverted rectangles are ignored; otherwise the dirty area grows to the bounding
    // box, so {0,0,10,10} then {20,5,30,15} gives {0,0,30,15}.
    if (left >= right || top >= bottom) return;
    if (!isDirty()) {
        m_dirty = {left, top, right, bottom};
        return;
    }
    m_dirty = {std::min(m_dirty.left, left), std::min(m_dirty.top, top), std::max(m_dirty.right, right),
               std::max(m_dirty.bottom, bottom)};
}

void LayerSet::clearMasks() {
    LayerLock guard(lock());
    for (const auto& layer : m_layers) {
        layer->mask.clear();
        layer->maskActive = false;
    }
}

void LayerSet::removeSpritesFromPage(int32_t page) {
    LayerLock guard(lock());
    for (const auto& layer : m_layers) layer->removeSpritesFromPage(page);
}

int32_t LayerSet::layerNumberOf(const Surface* surface) const {
    for (const auto& layer : m_layers)
        if (&layer->graphic == surface) return layer->number;
    return -1;
}

// ---- Per-frame advance ----

void LayerSet::advanceScroll(Layer& l, double c, bool& moved) {
    if (l.scrollState == 0 || !l.visible) return;
    double nx = l.x + l.scrollVelocityX * c, ny = l.y + l.scrollVelocityY * c;
    // Inside the bounds, the old and new areas are redrawn only when the whole-pixel position
    // changes: 10.2 to 10.7 redraws nothing, while 10.7 to 11.1 redraws.
    if (nx >= l.scrollMinX && nx <= l.scrollMaxX && ny >= l.scrollMinY && ny <= l.scrollMaxY) {
        bool changed = std::trunc(nx) != std::trunc(l.x) || std::trunc(ny) != std::trunc(l.y);
        if (changed) l.invalidate();
        l.x = nx;
        l.y = ny;
        if (changed) l.invalidate();
        moved = moved || changed;
        return;
    }
    l.invalidate();
    l.x = nx;
    l.y = ny;
    // A looping scroll wraps by one span on each axis, so bounds 0-100 with x at 103 gives 3.
    if (l.scrollState == 2) {
        double width = l.scrollMaxX - l.scrollMinX, height = l.scrollMaxY - l.scrollMinY;
        if (l.x < l.scrollMinX) l.x += width;
        else if (l.x > l.scrollMaxX) l.x -= width;
        if (l.y < l.scrollMinY) l.y += height;
        else if (l.y > l.scrollMaxY) l.y -= height;
    } else {
        l.scrollState = 0;
        // A single scroll stops and is clamped; the max keeps the upper bound from falling below
        // the lower one.
        l.x = std::clamp<double>(l.x, l.scrollMinX, std::max(l.scrollMinX, l.scrollMaxX));
        l.y = std::clamp<double>(l.y, l.scrollMinY, std::max(l.scrollMinY, l.scrollMaxY));
    }
    l.invalidate();
    moved = true;
}

void LayerSet::advanceFade(Layer& l, double c, bool& moved) {
    if (l.transmittanceRate == 0) return;
    l.transmittance += c * l.transmittanceRate;
    if ((l.transmittanceRate > 0 && l.transmittance > l.transmittanceTarget) ||
        (l.transmittanceRate < 0 && l.transmittance < l.transmittanceTarget)) {
        l.transmittance = l.transmittanceTarget;
        l.transmittanceRate = 0;
    }
    // Redraws only when the 0-255 value would differ from the one the renderer last set.
    if (truncatedPixel(l.transmittance * 0.255) != l.transparency) {
        invalidateAll();
        moved = true;
    }
}

namespace {

// Moves `value` by `step` without passing `target` in the direction of the step.
double approach(double value, double step, double target) {
    // Stepping 1.0 by 0.3 toward 1.2 gives 1.2, and a zero step returns the value unchanged.
    double next = value + step;
    if (step > 0) return std::min(next, target);
    if (step < 0) return std::max(next, target);
    return next;
}

}  // namespace

void LayerSet::advanceZoom(Layer& l, double c, bool& moved) {
    if (!l.zoomScrolling) return;
    l.zoomX = approach(l.zoomX, c * l.zoomRateX, l.zoomTargetX);
    l.zoomY = approach(l.zoomY, c * l.zoomRateY, l.zoomTargetY);
    // Zoom stays on while moving. At the target the scroll ends, and zoom turns off only at
    // exactly 1:1.
    if (l.zoomX != l.zoomTargetX || l.zoomY != l.zoomTargetY) {
        l.zoomed = true;
    } else {
        l.zoomScrolling = false;
        if (l.zoomX == 1.0 && l.zoomY == 1.0) l.zoomed = false;
    }
    invalidateAll();
    moved = true;
}

void LayerSet::advanceRotation(Layer& l, double c, bool& moved) {
    if (l.rotationMode == 0) return;
    // Mode 1 stops once the angle reaches its target; any other nonzero mode turns endlessly.
    if (l.rotationMode == 1) {
        l.angle = approach(l.angle, c * l.rotationRate, l.rotationTarget);
        if (l.angle == l.rotationTarget) l.rotationMode = 0;
    } else {
        l.angle += c * l.rotationRate;
    }
    invalidateAll();
    moved = true;
}

void LayerSet::advanceWave(Layer& l, int32_t elapsedMs, bool& moved) {
    // At effect level 0 or below the wave freezes but stays active. Phase grows by elapsed time
    // over the period, and a zero period leaves it alone. The wave ends once amplitude is 0 and
    // the blend time has run out.
    if (!l.waveActive || effectLevel() <= 0) return;
    if (elapsedMs != 0) {
        if (l.wavePeriod != 0) l.wavePhase += double(elapsedMs) / l.wavePeriod;
        l.waveBlendTime = std::max(0.0, l.waveBlendTime - elapsedMs);
        if (l.waveAmplitude == 0 && l.waveBlendTime == 0) l.waveActive = false;
    }
    invalidateAll();
    moved = true;
}

int32_t LayerSet::particleStepMs(int32_t elapsedMs) const {
    // While the countdown runs, particles get no time; when it reaches zero, they move by this
    // frame's time plus what was gathered.
    return m_particleCountdown > 0 ? 0 : elapsedMs + m_particleAccumulatedMs;
}

void LayerSet::countParticleFrame(int32_t elapsedMs) {
    // With interval 2 and 16 ms frames, the first frame moves 16 ms and sets the countdown to 2,
    // the next two gather 32 ms, and the fourth moves 48 ms.
    if (m_particleCountdown > 0) {
        m_particleAccumulatedMs += elapsedMs;
        --m_particleCountdown;
    } else {
        m_particleAccumulatedMs = 0;
        m_particleCountdown = particleFrameInterval(effectLevel());
    }
}

bool LayerSet::advance(int32_t elapsedMs) {
    LayerLock guard(lock());
    // Scroll, fade, zoom and rotation use elapsed time scaled by speedFactor; waves, particles and
    // sprites use the raw time.
    double c = speedFactor * elapsedMs;
    bool moved = false;
    if (weather) weather->spawn(*this, elapsedMs);
    // The particle step is fixed before the loop so every layer moves by the same time, and the
    // frame is counted only afterwards.
    const int32_t particleMs = particleStepMs(elapsedMs);
    for (const auto& layer : m_layers) {
        Layer& l = *layer;
        if (!drawingSuspended && l.loadDeferred()) moved = true;
        advanceScroll(l, c, moved);
        advanceFade(l, c, moved);
        advanceZoom(l, c, moved);
        advanceRotation(l, c, moved);
        advanceWave(l, elapsedMs, moved);
        // Hidden layers still fade, zoom and rotate, but they skip particles and sprite animation.
        if (!l.visible) continue;
        if (weather && particleMs != 0 && weather->moveParticles(l, particleMs)) moved = true;
        for (const auto& sprite : l.sprites()) {
            if (!sprite->visible || !sprite->sourceSurface) continue;
            // The areas both before and after the step are redrawn, so a moved or shrunk frame
            // leaves no trace.
            Rect before = sprite->frameRect(truncatedPixel(l.x), truncatedPixel(l.y));
            if (!sprite->animate(elapsedMs)) continue;
            Rect after = sprite->frameRect(truncatedPixel(l.x), truncatedPixel(l.y));
            invalidate(before.left, before.top, before.right, before.bottom);
            invalidate(after.left, after.top, after.right, after.bottom);
            moved = true;
        }
    }
    countParticleFrame(elapsedMs);
    return moved;
}

}  // namespace qeli::graphics
