// The volume dialog "音量設定" drawn with Dear ImGui: a modal window over the game's picture (or
// filling a window of its own) with the sliders WAVE, CD and MIDI from 0 to 1000, a tick mark every
// 100, and OK. Every move of a slider is reported at once. Keys as a trackbar takes them: Tab goes to
// the next slider, Left or Up one less, Right or Down one more, Page Up and Page Down a page (100),
// Home and End the ends; Enter, Escape and the close button end the dialog. Main thread only.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/sdl/sdl_dialog_view.h"

namespace qeli::platform {

class SdlVolumeView final : public SdlDialogView {
public:
    SdlVolumeView(const VolumeDialogState& opening, VolumeChanged changed, bool alone)
        : m_state(opening), m_changed(std::move(changed)), m_alone(alone) {}

    void draw() override;
    void handleKey(SDL_Scancode key) override;
    void close() override { m_finished = true; }
    bool finished() const override { return m_finished; }
    const VolumeDialogState& state() const { return m_state; }

private:
    void drawContents();
    void drawSlider(size_t slider);
    // Clamped to the range; reported when it changed.
    void set(size_t slider, int32_t position);

    VolumeDialogState m_state;
    VolumeChanged m_changed;
    bool m_alone;
    // The slider the keys move.
    size_t m_focused = 0;
    bool m_finished = false;
};

}  // namespace qeli::platform
