// A transition replaces the picture on screen by the one the layers now describe, step by step. It
// owns the frame while it runs (the frame tick draws nothing), takes the old picture from the frame
// surface, composes the new one into the work surface within the clip rectangle, runs the routine of
// its type and then gives the frame back, whole, to the layers' composition.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/surface.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::graphics {

// A time of -1 (any negative time) takes the type's default for the wait type.
int32_t defaultTransitionTime(int32_t type, int32_t waitType);
// Effect level 0 quarters the time, 1 halves it (never below 1 ms), 2 keeps it.
int32_t scaledTransitionTime(int32_t time, int32_t level);

// `Transition`: types 1 to 32; any other type only redraws. The clip is the whole frame when absent.
void runTransition(script::ScriptContext& context, int32_t type, int32_t time, std::optional<Rect> clip);
// `UserTransition`: mode 1 hard edge, 2 soft edge; the rule image's bright pixels change first.
void runRuleTransition(script::ScriptContext& context, int32_t mode, const Surface& rule, int32_t time,
                       std::optional<Rect> clip);

}  // namespace qeli::graphics
