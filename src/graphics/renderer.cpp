/*
 * Draws the picture on a ticker. Each frame period, frameTick advances the layer set by the
 * elapsed time, and it calls drawFrame when something moved, the set is dirty or the overlay is
 * damaged. Under the recursive layer lock, produceAndPresent asks the current producer to update
 * the frame surface and hands the changed rectangle to the target's present. The default producer,
 * Composition, whitens and composes the dirty rectangle of the work surface, copies it to the
 * frame and draws the overlay over it. Draw-stop and on-demand mode only decide when drawFrame
 * composes; transitions call composeWork, present and releaseFrame themselves.
 */
#include "graphics/renderer.h"

#include <algorithm>
#include <limits>

#include "graphics/blit.h"

namespace qeli::graphics {

void Renderer::start() {
    // A second start keeps the running ticker.
    if (m_ticker) return;
    // Starting the clock here makes the first tick's elapsed time count from start, not from zero.
    m_lastTickMs = platform::nowMs();
    m_ticker = std::make_unique<platform::Ticker>(platform::TickOrder::Frame, kFramePeriodMs, [this] { frameTick(); });
}

void Renderer::stop() { m_ticker.reset(); }

void Renderer::setFrameSize(int32_t width, int32_t height) {
    LayerLock lock(m_lock);
    m_frame.create(width, height);
    m_work.create(width, height);
    m_frame.fill(0xFFFFFF);
    m_work.fill(0xFFFFFF);
}

LayerSet& Renderer::newLayerSet() {
    LayerLock lock(m_lock);
    m_cache = {};
    m_weather.reset();
    m_set = std::make_unique<LayerSet>(m_frame.width(), m_frame.height(),
                                       LayerSet::Shared{m_lock, m_effectLevel, m_loader, &m_weather});
    m_set->glyphs = m_glyphs;
    return *m_set;
}

std::unique_ptr<LayerSet> Renderer::makeLayerSet() {
    LayerLock lock(m_lock);
    // No weather pointer is passed, so this set never has weather.
    auto set = std::make_unique<LayerSet>(m_frame.width(), m_frame.height(), LayerSet::Shared{m_lock, m_effectLevel, m_loader});
    set->glyphs = m_glyphs;
    return set;
}

Renderer::ShownLayers Renderer::exchangeLayers(ShownLayers layers) {
    LayerLock lock(m_lock);
    std::swap(layers.set, m_set);
    std::swap(layers.cache, m_cache);
    // The set now shown is drawn whole at the next frame.
    if (m_set) m_set->invalidateAll();
    return layers;
}

void Renderer::attach(FrameTarget target) {
    LayerLock lock(m_lock);
    m_target = std::move(target);
    m_attached = true;
}

void Renderer::detach() {
    LayerLock lock(m_lock);
    m_target = {};
    m_attached = false;
}

void Renderer::setProducer(FrameProducer* producer) {
    LayerLock lock(m_lock);
    m_producer = producer ? producer : &m_composition;
}

void Renderer::frameTick() {
    uint32_t now = platform::nowMs();
    // Unsigned subtraction keeps the interval right across the clock's wrap: last 0xFFFFFFF0 and
    // now 0x10 give 32.
    int32_t elapsed = static_cast<int32_t>(now - m_lastTickMs);
    m_lastTickMs = now;
    {
        LayerLock lock(m_lock);
        ++m_frames;
        if (m_set && m_attached) {
            bool moved = m_set->advance(elapsed);
            if (moved || m_set->isDirty() || (m_overlay && m_overlay->damaged())) drawFrame();
        }
    }
    // Set after the lock is released and on every tick, even one that drew nothing, so waitFrame
    // returns once per period.
    m_frameDone.set();
    if (m_wakeOnFrame) m_wakeOnFrame->wake();
}

bool Renderer::drawFrame() {
    LayerLock lock(m_lock);
    if (m_target.composeOnDemand) return false;
    if (m_drawStopped) return false;
    return produceAndPresent();
}

bool Renderer::produceAndPresent() {
    // m_drawing refuses a second draw begun on the same thread while one runs, which the recursive
    // lock alone would allow.
    if (!m_set || !m_attached || !m_frame.hasPixels() || m_drawing) return false;
    m_drawing = true;
    Rect changed = m_producer->produceFrame(m_frame, m_work);
    if (!isEmpty(changed) && m_target.present) m_target.present(m_frame, changed);
    m_drawing = false;
    return true;
}

Rect Renderer::Composition::produceFrame(Surface& frame, Surface& work) {
    LayerSet& set = *m_renderer.m_set;
    FrameOverlay* overlay = m_renderer.m_overlay;
    Rect dirty = unite(set.dirty(), overlay ? overlay->takeDamage() : Rect{});
    dirty = intersect(dirty, {0, 0, work.width(), work.height()});
    // The set's dirty area is taken even when the clipped rectangle is empty, so nothing outside
    // the frame stays pending.
    set.takeDirty();
    if (isEmpty(dirty)) return {};
    m_renderer.composeWork(dirty);
    blit(frame, dirty.left, dirty.top, work, dirty.left, dirty.top, dirty.right, dirty.bottom, 0);
    if (overlay) overlay->drawOver(frame, dirty);
    return dirty;
}

void Renderer::composeWork(const Rect& area) {
    if (!m_set || isEmpty(area)) return;
    // Where no layer covers the frame it shows white, as when the window was made, rather than
    // whatever was drawn there before.
    m_work.fillRect(area.left, area.top, area.right - area.left, area.bottom - area.top, 0xFFFFFF);
    // With effects off the particles are not drawn, though they go on falling.
    const int flags = effectLevel() < 0 && weatherFalling() ? kComposeSkipWeather : 0;
    compose(*m_set, m_work, area, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), flags,
            &m_cache);
}

void Renderer::present(const Rect& changed) {
    LayerLock lock(m_lock);
    if (m_attached && m_target.present && !isEmpty(changed)) m_target.present(m_frame, changed);
}

void Renderer::releaseFrame() {
    LayerLock lock(m_lock);
    m_producer = &m_composition;
    m_drawStopped = false;
    if (m_set) m_set->invalidateAll();
}

void Renderer::drawNow() {
    LayerLock lock(m_lock);
    drawFrame();
}

void Renderer::waitFrame() {
    // Reset first so that a frame finished before this call does not end the wait.
    m_frameDone.reset();
    m_frameDone.wait(kFramePeriodMs);
    // Taking the lock and dropping it returns only once no other thread is holding the layers.
    LayerLock lock(m_lock);
}

void Renderer::stopDrawing() {
    LayerLock lock(m_lock);
    // The changes made before the stop are drawn once, so the frozen picture is the current one.
    if (!m_drawStopped) produceAndPresent();
    m_drawStopped = true;
    // The particles go on falling behind what lies above them while the new picture is prepared.
    const int32_t level = effectLevel();
    if (weatherFalling() && (level == 1 || level == 2)) m_weather.makeMasks(*m_set, m_frame.width(), m_frame.height());
}

void Renderer::startDrawing() {
    LayerLock lock(m_lock);
    m_drawStopped = false;
    if (m_set) m_set->invalidateAll();
    drawFrame();
}

const Surface& Renderer::currentFrame() {
    LayerLock lock(m_lock);
    if (m_target.composeOnDemand && !m_drawStopped) produceAndPresent();
    return m_frame;
}

}  // namespace qeli::graphics
