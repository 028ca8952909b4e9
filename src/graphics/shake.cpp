// `Effect`: the screen shake, drawn by holding the frame as a transition does.
#include "graphics/shake.h"

#include <algorithm>

#include "files/engine_settings.h"
#include "graphics/blit.h"
#include "graphics/command_support.h"
#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "graphics/transition_pacing.h"
#include "saved/preferences.h"

namespace qeli::graphics {

std::vector<ShakeOffset> shakeOffsets(int32_t type, int32_t b) {
    const int32_t h = b / 2, q = b / 4;
    switch (type) {
    case 1: return {{0, b}, {0, -b}, {0, b}, {0, -b}};
    case 2: return {{b, 0}, {-b, 0}, {b, 0}, {-b, 0}};
    case 3: return {{b, -b}, {-b, b}, {b, -b}, {-b, b}};
    case 4: return {{-b, -b}, {b, b}, {-b, -b}, {b, b}};
    case 5:
        return {{-h, -h}, {h, -h}, {-h, h}, {h, h}, {-q, -q}, {h, h},
                {h, -h},  {-h, -h}, {-h, q}, {0, -h}, {-q, h}, {h, -h}};
    case 6:
        return {{-b, -b}, {b, -b}, {-b, b}, {b, b},  {-h, -h}, {b, b},
                {b, -b},  {-b, -b}, {-b, h}, {0, -b}, {-h, b}, {b, -b}};
    default: return {};
    }
}

int32_t shakeStepTime(int32_t type, int32_t time, int32_t waitType) {
    const bool fine = type == 5 || type == 6;
    if (time < 0) time = fine ? 50 : 100;
    if (waitType == 1) return std::max(time, 1) / (fine ? 12 : 4);
    return time;
}

namespace {

// The picture shown when the shake begins, drawn at `offset` on black over the whole frame.
Rect drawShifted(Surface& frame, const Surface& picture, ShakeOffset offset) {
    frame.fill(0);
    blit(frame, offset.x, offset.y, picture, 0, 0, picture.width(), picture.height(), 0);
    return {0, 0, frame.width(), frame.height()};
}

void shake(ScriptContext& c, const std::vector<ShakeOffset>& offsets, int32_t stepMs) {
    Renderer& renderer = rendererOf(c);
    HeldFrame held;
    Surface picture;
    {
        LayerLock lock(renderer.lock());
        picture = renderer.currentFrame();
        renderer.setProducer(&held);
    }
    TransitionPacer pacer(c, renderer, 0);
    for (ShakeOffset offset : offsets)
        if (!pacer.step([&] { return drawShifted(renderer.frameSurface(), picture, offset); }, uint32_t(stepMs), 0))
            break;
    pacer.show([&] { return drawShifted(renderer.frameSurface(), picture, {0, 0}); });
    renderer.releaseFrame();
}

std::optional<CommandResult> Effect(ScriptContext& c, int32_t n, const Param* p) {
    if (c.preferences.transitionSkip || !layersOf(c)) return std::nullopt;
    const int32_t type = p[0].value;
    const std::vector<ShakeOffset> offsets = shakeOffsets(type, n >= 3 ? p[2].value : 5);
    if (offsets.empty()) return std::nullopt;
    shake(c, offsets, shakeStepTime(type, n >= 2 ? p[1].value : -1, c.settings.transitionWaitType));
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"Effect", Effect, "1-3"},
};

}  // namespace

std::span<const script::CommandBinding> shakeCommandRows() { return kRows; }

}  // namespace qeli::graphics
