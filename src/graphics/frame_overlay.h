// What is drawn over the composed picture as a child window lies over the game window (the text
// box): it tells the renderer where it changed, and draws itself into the frame after the layers.
// Its own lock is taken after the layer lock, never before.
#pragma once

#include "graphics/surface.h"

namespace qeli::graphics {

class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    // Any thread: something changed since the last draw.
    virtual bool damaged() const = 0;
    // With the layer lock held: the frame rectangle that must be drawn again (where the overlay is
    // and where it was), which is forgotten.
    virtual Rect takeDamage() = 0;
    // With the layer lock held: draws the overlay into the frame, within `clip`.
    virtual void drawOver(Surface& frame, const Rect& clip) = 0;
};

}  // namespace qeli::graphics
