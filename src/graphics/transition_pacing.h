// How a transition's steps meet the clock. Paced step by step (wait types 0 and 1), a step is shown
// and then the step time is slept out from when it began. Paced against the clock (wait type 2 and
// above, and the rule images), a step is due at a time from the start: on time it is shown and the
// rest of the time slept out; late, it is computed but not shown. After every step the run's
// interruptions and the skipping predicate are looked at: either ends the transition at once.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/surface.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::graphics {

class Renderer;

class TransitionPacer {
public:
    TransitionPacer(script::ScriptContext& context, Renderer& renderer, int32_t waitType);

    // `draw` computes a step under the layer lock and returns the rectangle it changed; the step
    // is paced by the wait type. False when the transition must end.
    bool step(const std::function<Rect()>& draw, uint32_t stepMs, uint32_t dueMs);
    // A step paced against the clock whatever the wait type.
    bool stepDue(const std::function<Rect()>& draw, uint32_t dueMs);

    // For the routines that follow the clock themselves: milliseconds since the start, a sleep until
    // a time from the start (false when the transition must end), and a step shown at once.
    uint32_t elapsed() const;
    bool sleepUntil(uint32_t msFromStart);
    void show(const std::function<Rect()>& draw);

    // Whether the transition may go on: no interruption of the run, no skipping.
    bool goOn() const;

private:
    Rect compute(const std::function<Rect()>& draw);
    void presentPending();
    bool sleepFrom(uint32_t from, uint32_t ms);

    script::ScriptContext& m_context;
    Renderer& m_renderer;
    int32_t m_waitType;
    uint32_t m_start;
    // What late steps changed, shown with the next step that is on time.
    Rect m_pending{};
};

}  // namespace qeli::graphics
