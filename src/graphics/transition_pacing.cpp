/*
 * Each pacer call draws a step under the renderer's layer lock, folds the rectangle it changed
 * into the pending one and presents that, except for a late step against the clock. Every sleep is
 * a script wait for a time rule measured from a chosen start, with goOn checked before and after.
 */
#include "graphics/transition_pacing.h"

#include <algorithm>

#include "graphics/renderer.h"
#include "platform/clock.h"
#include "script/script_context.h"
#include "script/wait.h"

namespace qeli::graphics {

TransitionPacer::TransitionPacer(script::ScriptContext& context, Renderer& renderer, int32_t waitType)
    : m_context(context), m_renderer(renderer), m_waitType(waitType), m_start(platform::nowMs()) {}

bool TransitionPacer::step(const std::function<Rect()>& draw, uint32_t stepMs, uint32_t dueMs) {
    // At wait type 2 and above the step time is ignored. Below it, the sleep is measured from when
    // this step began, so drawing and presenting count against the step time.
    if (m_waitType >= 2) return stepDue(draw, dueMs);
    const uint32_t began = platform::nowMs();
    m_pending = unite(m_pending, compute(draw));
    presentPending();
    return sleepFrom(began, stepMs);
}

bool TransitionPacer::stepDue(const std::function<Rect()>& draw, uint32_t dueMs) {
    m_pending = unite(m_pending, compute(draw));
    if (elapsed() > dueMs) return goOn();
    presentPending();
    return sleepFrom(m_start, dueMs);
}

uint32_t TransitionPacer::elapsed() const { return platform::nowMs() - m_start; }

bool TransitionPacer::sleepUntil(uint32_t msFromStart) { return sleepFrom(m_start, msFromStart); }

void TransitionPacer::show(const std::function<Rect()>& draw) {
    m_pending = unite(m_pending, compute(draw));
    presentPending();
}

// Any interruption of the run ends a transition, not the quit flag alone: a restart, a load or the
// end of the scripts do not wait for it either.
bool TransitionPacer::goOn() const { return !m_context.run.interrupted() && !m_context.skipping(); }

Rect TransitionPacer::compute(const std::function<Rect()>& draw) {
    LayerLock lock(m_renderer.lock());
    return draw();
}

void TransitionPacer::presentPending() {
    m_renderer.present(m_pending);
    m_pending = {};
}

bool TransitionPacer::sleepFrom(uint32_t from, uint32_t ms) {
    // Checked first so that a transition that has already ended never waits.
    if (!goOn()) return false;
    script::waitFor(m_context, script::WaitRule::forTime(from, ms));
    return goOn();
}

}  // namespace qeli::graphics
