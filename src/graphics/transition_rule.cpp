// The rule-image transition (`UserTransition`): 256 steps against the clock; each pixel changes when
// its grey level in the rule image says, bright pixels first, with a hard edge (mode 1) or a soft one
// (mode 2).
#include <algorithm>

#include "graphics/transition_pixels.h"
#include "graphics/transition_routines.h"

namespace qeli::graphics {

void ruleTransition(TransitionStage& s, const Surface& rule, int32_t mode) {
    const std::vector<uint8_t> levels = ruleLevels(rule, s.clip);
    const auto time = static_cast<uint32_t>(std::max(s.time, 0));
    for (int32_t i = 1; i <= 256; ++i) {
        const bool goOn = s.pacer.stepDue(
            [&] {
                if (mode == 1) ruleHardStep(s.frame, s.old, s.fresh, s.clip, levels, i);
                else ruleSoftStep(s.frame, s.old, s.fresh, s.clip, levels, 2 * i);
                return s.clip;
            },
            uint32_t(uint64_t(i) * time / 256));
        if (!goOn) return;
    }
}

}  // namespace qeli::graphics
