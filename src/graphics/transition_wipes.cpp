// The wipes: band wipes (types 3-6), soft wipes with a blended edge 256 pixels wide (11-14), blended
// wipes in bands (15-18), split wipes (23-26) and centre wipes (27, 28).
#include <algorithm>

#include "graphics/transition_pixels.h"
#include "graphics/transition_routines.h"

namespace qeli::graphics {

namespace {

// The direction a wipe moves in.
enum class Sweep { Right, Left, Down, Up };

bool horizontal(Sweep d) { return d == Sweep::Right || d == Sweep::Left; }
int32_t extentOf(const Rect& area, Sweep d) {
    return horizontal(d) ? area.right - area.left : area.bottom - area.top;
}

// The part of `area` from `from` to `to` pixels away from the edge the sweep starts at.
Rect strip(const Rect& area, Sweep d, int32_t from, int32_t to) {
    Rect r = area;
    switch (d) {
    case Sweep::Right: r.left = area.left + from, r.right = area.left + to; break;
    case Sweep::Left: r.left = area.right - to, r.right = area.right - from; break;
    case Sweep::Down: r.top = area.top + from, r.bottom = area.top + to; break;
    case Sweep::Up: r.top = area.bottom - to, r.bottom = area.bottom - from; break;
    }
    return intersect(r, area);
}

Sweep sweepOf(int32_t firstType, int32_t type) {
    static constexpr Sweep kOrder[] = {Sweep::Right, Sweep::Left, Sweep::Down, Sweep::Up};
    return kOrder[(type - firstType) & 3];
}

uint32_t dueOf(int64_t k, int64_t n, int32_t time) { return n > 0 ? uint32_t(k * time / n) : 0; }

// An edge `ramp` pixels wide, from the new picture to the old one, moving `advance` pixels a step.
void rampWipe(TransitionStage& s, Sweep d, int32_t ramp, int32_t advance, int32_t stepMs) {
    const int32_t extent = extentOf(s.clip, d);
    const int32_t steps = (extent + ramp + advance - 1) / advance;
    for (int32_t k = 1; k <= steps; ++k) {
        const int32_t front = k * advance;
        const Rect changed = strip(s.clip, d, front - ramp - advance, front);
        const bool goOn = s.pacer.step(
            [&] {
                for (int32_t line = std::max(front - ramp - advance, 0); line < std::min(front, extent); ++line)
                    blendRect(s.frame, s.old, s.fresh, strip(s.clip, d, line, line + 1),
                              (front - line) * kFullWeight / ramp);
                return changed;
            },
            uint32_t(stepMs), dueOf(k, steps, s.time));
        if (!goOn) return;
    }
}

// Each half of the clip wiped in its own direction, `band` pixels a step.
void twoHalves(TransitionStage& s, const Rect& first, Sweep firstWay, const Rect& second, Sweep secondWay,
               int32_t steps, const Bands& bands) {
    for (int32_t k = 0; k < steps; ++k) {
        const Rect a = strip(first, firstWay, k * bands.band, (k + 1) * bands.band);
        const Rect b = strip(second, secondWay, k * bands.band, (k + 1) * bands.band);
        const bool goOn = s.pacer.step(
            [&] {
                copyRect(s.frame, s.fresh, a);
                copyRect(s.frame, s.fresh, b);
                return s.clip;
            },
            uint32_t(bands.stepMs), dueOf(k + 1, steps, s.time));
        if (!goOn) return;
    }
}

}  // namespace

Bands bandWipeBands(int32_t time, int32_t level, int32_t waitType) {
    if (waitType <= 1 && level == 2) {
        if (time >= 128) return {1, time / 8};
        if (time >= 64) return {2, time / 4};
        if (time >= 32) return {4, time / 2};
    }
    return {8, time};
}

Bands blendedWipeBands(int32_t time, int32_t level, int32_t waitType) {
    Bands b{8, time};
    if (waitType > 1) return b;
    if (level == 0) {
        while (b.stepMs <= 31 && b.band < 128) b = {b.band * 2, b.stepMs * 2};
    } else if (level == 2) {
        if (time >= 129) return {1, time / 8};
        if (time >= 65) return {2, time / 4};
        if (time >= 33) return {4, time / 2};
        if (time <= 15) return {16, time * 2};
    }
    return b;
}

Bands splitWipeBands(int32_t time, int32_t level, int32_t waitType, int32_t extent) {
    if (waitType >= 2) return {int32_t(int64_t(extent) * 10 / (int64_t(time) + 1) + 1), time};
    static constexpr int32_t kThreshold[] = {134, 68, 34};
    Bands b{64, time};
    if (level < 0 || level > 2 || time < kThreshold[level] / 2) return b;
    const int32_t threshold = kThreshold[level];
    for (int32_t current = time;; current /= 2) {
        if (b.band < 2) return {b.band, current};
        b.band /= 2;
        if (current < threshold) return {b.band, current / 2};
    }
}

void bandWipe(TransitionStage& s, int32_t type) {
    const Sweep d = sweepOf(3, type);
    const Bands bands = bandWipeBands(s.time, s.level, s.waitType);
    const int32_t extent = extentOf(s.clip, d);
    for (int32_t position = 0; position < extent; position += bands.band) {
        const int32_t end = std::min(position + bands.band, extent);
        const Rect band = strip(s.clip, d, position, end);
        const bool goOn = s.pacer.step(
            [&] {
                copyRect(s.frame, s.fresh, band);
                return band;
            },
            uint32_t(bands.stepMs), uint32_t(int64_t(end) * s.time / extent));
        if (!goOn) return;
    }
}

void softWipe(TransitionStage& s, int32_t type) { rampWipe(s, sweepOf(11, type), 256, 8, s.time); }

void blendedWipe(TransitionStage& s, int32_t type) {
    const Bands bands = blendedWipeBands(s.time, s.level, s.waitType);
    rampWipe(s, sweepOf(15, type), 64, bands.band, bands.stepMs);
}

// 23: upper half to the right, lower half to the left; 24 the other way round; 25: left half down,
// right half up; 26 the other way round. The last band reaches the edge.
void splitWipe(TransitionStage& s, int32_t type) {
    const Rect& c = s.clip;
    const bool across = type <= 24;
    const bool swapped = type == 24 || type == 26;
    const int32_t extent = across ? c.right - c.left : c.bottom - c.top;
    const Bands bands = splitWipeBands(s.time, s.level, s.waitType, extent);
    const int32_t steps = (extent + bands.band - 1) / bands.band;
    if (across) {
        const int32_t middle = c.top + (c.bottom - c.top) / 2;
        twoHalves(s, {c.left, c.top, c.right, middle}, swapped ? Sweep::Left : Sweep::Right,
                  {c.left, middle, c.right, c.bottom}, swapped ? Sweep::Right : Sweep::Left, steps, bands);
    } else {
        const int32_t middle = c.left + (c.right - c.left) / 2;
        twoHalves(s, {c.left, c.top, middle, c.bottom}, swapped ? Sweep::Up : Sweep::Down,
                  {middle, c.top, c.right, c.bottom}, swapped ? Sweep::Down : Sweep::Up, steps, bands);
    }
}

// 27 opens from the vertical centre line towards the left and right edges, 28 from the horizontal
// one towards the top and bottom; each side moves a band a step, the last one to the edge.
void centreWipe(TransitionStage& s, int32_t type) {
    const Rect& c = s.clip;
    const bool across = type == 27;
    const int32_t extent = across ? c.right - c.left : c.bottom - c.top;
    const Bands bands = splitWipeBands(s.time, s.level, s.waitType, extent);
    const int32_t steps = (extent - extent / 2 + bands.band - 1) / bands.band;
    if (across) {
        const int32_t middle = c.left + (c.right - c.left) / 2;
        twoHalves(s, {c.left, c.top, middle, c.bottom}, Sweep::Left, {middle, c.top, c.right, c.bottom}, Sweep::Right,
                  steps, bands);
    } else {
        const int32_t middle = c.top + (c.bottom - c.top) / 2;
        twoHalves(s, {c.left, c.top, c.right, middle}, Sweep::Up, {c.left, middle, c.right, c.bottom}, Sweep::Down,
                  steps, bands);
    }
}

}  // namespace qeli::graphics
