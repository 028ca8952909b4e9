// The transitions that copy the new picture in a pattern: the ordered dissolve (type 1), the blinds
// (7-10) and the block dissolves (19, 20).
#include <algorithm>
#include <utility>

#include "graphics/transition_pixels.h"
#include "graphics/transition_routines.h"

namespace qeli::graphics {

namespace {

// The order in which the pixels of each 4 x 4 cell change, as offsets from the clip's top-left.
constexpr int32_t kDissolveOrder[16][2] = {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}, {3, 3}, {1, 3}, {3, 1},
                                           {1, 0}, {1, 2}, {3, 0}, {3, 2}, {0, 1}, {2, 3}, {2, 1}, {0, 3}};

constexpr int32_t kBlindWidth = 16;

// Step k of n due at k x time / n when paced against the clock.
uint32_t dueOf(int64_t k, int64_t n, int32_t time) { return n > 0 ? uint32_t(k * time / n) : 0; }

int32_t ceilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

}  // namespace

void orderedDissolve(TransitionStage& s) {
    for (int32_t k = 0; k < 16; ++k) {
        const bool goOn = s.pacer.step(
            [&] {
                copyLattice(s.frame, s.fresh, s.clip, kDissolveOrder[k][0], kDissolveOrder[k][1], 4, 4);
                return s.clip;
            },
            uint32_t(s.time), dueOf(k + 1, 16, s.time));
        if (!goOn) return;
    }
}

// Types 7 and 8 open vertical stripes column by column (8 from the stripe's other side), 9 and 10
// horizontal ones row by row.
void blinds(TransitionStage& s, int32_t type) {
    const bool vertical = type <= 8;
    const bool reversed = type == 8 || type == 10;
    for (int32_t k = 0; k < kBlindWidth; ++k) {
        const int32_t line = reversed ? kBlindWidth - 1 - k : k;
        const bool goOn = s.pacer.step(
            [&] {
                if (vertical) copyLattice(s.frame, s.fresh, s.clip, line, 0, kBlindWidth, 1);
                else copyLattice(s.frame, s.fresh, s.clip, 0, line, 1, kBlindWidth);
                return s.clip;
            },
            uint32_t(s.time), dueOf(k + 1, kBlindWidth, s.time));
        if (!goOn) return;
    }
}

std::vector<int32_t> shuffledBlocks(int32_t count, script::RandomGenerator& random) {
    std::vector<int32_t> order(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) order[size_t(i)] = i;
    for (int32_t i = 0; i < count; ++i) std::swap(order[size_t(i)], order[size_t(random.next() % count)]);
    return order;
}

void blockDissolve(TransitionStage& s, int32_t blockSize) {
    const int32_t columns = ceilDiv(s.clip.right - s.clip.left, blockSize);
    const int32_t rows = ceilDiv(s.clip.bottom - s.clip.top, blockSize);
    if (columns <= 0 || rows <= 0) return;
    const std::vector<int32_t> order = shuffledBlocks(columns * rows, s.random);
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t left = s.clip.left + order[k] % columns * blockSize;
        const int32_t top = s.clip.top + order[k] / columns * blockSize;
        const Rect block = intersect({left, top, left + blockSize, top + blockSize}, s.clip);
        const bool goOn = s.pacer.step(
            [&] {
                copyRect(s.frame, s.fresh, block);
                return block;
            },
            uint32_t(s.time), dueOf(int64_t(k) + 1, int64_t(order.size()), s.time));
        if (!goOn) return;
    }
}

}  // namespace qeli::graphics
