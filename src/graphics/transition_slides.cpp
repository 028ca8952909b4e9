// The transitions that move the old picture away over the new one: the quarter slides (types 21,
// 22), paced step by step, and the pushes (29-32), which follow the clock.
#include <algorithm>

#include "graphics/blit.h"
#include "graphics/transition_pixels.h"
#include "graphics/transition_routines.h"

namespace qeli::graphics {

namespace {

constexpr int32_t kSlideSteps = 16;
constexpr uint32_t kPushFramePeriodMs = 16;

// The new picture in the clip with the old picture's rectangle `from` drawn over it, moved by (dx, dy).
void drawMoved(TransitionStage& s, const Rect& from, int32_t dx, int32_t dy) {
    blitClipped(s.frame, from.left + dx, from.top + dy, s.old, from.left, from.top, from.right, from.bottom, s.clip, 0);
}

}  // namespace

// 21: each quarter moves towards its own corner; 22: they turn about the centre, the upper left one
// up, the upper right one right, the lower right one down and the lower left one left.
void quarterSlide(TransitionStage& s, int32_t type) {
    const Rect& c = s.clip;
    const int32_t midX = c.left + (c.right - c.left) / 2;
    const int32_t midY = c.top + (c.bottom - c.top) / 2;
    const Rect quarters[4] = {{c.left, c.top, midX, midY}, {midX, c.top, c.right, midY},
                              {midX, midY, c.right, c.bottom}, {c.left, midY, midX, c.bottom}};
    static constexpr int32_t kDiagonal[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static constexpr int32_t kTurning[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const auto& directions = type == 21 ? kDiagonal : kTurning;
    for (int32_t k = 1; k <= kSlideSteps; ++k) {
        const bool goOn = s.pacer.step(
            [&] {
                copyRect(s.frame, s.fresh, c);
                for (int q = 0; q < 4; ++q) {
                    const Rect& r = quarters[q];
                    drawMoved(s, r, directions[q][0] * (r.right - r.left) * k / kSlideSteps,
                              directions[q][1] * (r.bottom - r.top) * k / kSlideSteps);
                }
                return c;
            },
            uint32_t(s.time), uint32_t(int64_t(k) * s.time / kSlideSteps));
        if (!goOn) return;
    }
}

// 29 out to the left, 30 to the right, 31 upwards, 32 downwards. The offset is where the clock says;
// at effect level 1 it advances at most two frames' worth a step, at level 2 one frame's worth.
void push(TransitionStage& s, int32_t type) {
    const Rect& c = s.clip;
    const bool across = type <= 30;
    const int32_t sign = type == 29 || type == 31 ? -1 : 1;
    const int64_t extent = across ? c.right - c.left : c.bottom - c.top;
    const int64_t time = std::max(s.time, 1);
    int64_t limit = extent;
    if (s.level == 1) limit = std::max<int64_t>(extent * 33 / time, 1);
    if (s.level == 2) limit = std::max<int64_t>(extent * 16 / time, 1);
    int64_t offset = 0;
    for (;;) {
        const int64_t due = extent * s.pacer.elapsed() / time;
        offset += std::clamp<int64_t>(due - offset, 0, limit);
        if (offset >= extent) return;
        const auto moved = static_cast<int32_t>(sign * offset);
        s.pacer.show([&] {
            copyRect(s.frame, s.fresh, c);
            drawMoved(s, c, across ? moved : 0, across ? 0 : moved);
            return c;
        });
        if (!s.pacer.sleepUntil(s.pacer.elapsed() + kPushFramePeriodMs)) return;
    }
}

}  // namespace qeli::graphics
