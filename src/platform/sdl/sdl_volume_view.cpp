/*
 * Runs the volume dialog as a Dear ImGui window: draw lays out either a centred modal popup or a
 * borderless window filling the display, and drawContents and drawSlider put in one slider per
 * entry of m_state.positions plus an OK button. Mouse drags and handleKey both go through set,
 * which clamps the position and reports real changes to m_changed. m_focused is the slider the
 * keys move, and a mouse drag also takes it. close only sets m_finished, and the popup is closed
 * on the next draw.
 */
#include "platform/sdl/sdl_volume_view.h"

#include <imgui.h>

#include <algorithm>

namespace qeli::platform {

namespace {

// Indexed by slider number, so there must be a label for every entry of m_state.positions.
constexpr const char* kLabels[] = {"WAVE", "CD", "MIDI"};
// Dear ImGui shows the text before "###" and builds the popup's ID from the part after it.
constexpr const char* kTitle = "音量設定###qeli-volume";
constexpr float kDialogWidth = 360.0f;
constexpr float kTickHeight = 4.0f;

}  // namespace

void SdlVolumeView::set(size_t slider, int32_t position) {
    position = std::clamp(position, 0, kVolumeSliderMax);
    // An equal position is not reported. For example, Left at 0 asks for -1, which clamps to 0, so
    // the callback is not called.
    if (m_state.positions[slider] == position) return;
    m_state.positions[slider] = position;
    if (m_changed) m_changed(m_state);
}

void SdlVolumeView::handleKey(SDL_Scancode key) {
    const int32_t at = m_state.positions[m_focused];
    switch (key) {
    // Wraps around: on the last slider, Tab goes back to the first.
    case SDL_SCANCODE_TAB: m_focused = (m_focused + 1) % m_state.positions.size(); break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_UP: set(m_focused, at - 1); break;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_DOWN: set(m_focused, at + 1); break;
    case SDL_SCANCODE_PAGEUP: set(m_focused, at - kVolumeSliderPage); break;
    case SDL_SCANCODE_PAGEDOWN: set(m_focused, at + kVolumeSliderPage); break;
    case SDL_SCANCODE_HOME: set(m_focused, 0); break;
    case SDL_SCANCODE_END: set(m_focused, kVolumeSliderMax); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_ESCAPE: close(); break;
    default: break;
    }
}

// The slider the keys move wears a frame; a tick mark every page below the track.
void SdlVolumeView::drawSlider(size_t slider) {
    ImGui::PushID(static_cast<int>(slider));
    ImGui::TextUnformatted(kLabels[slider]);
    int position = m_state.positions[slider];
    ImGui::SetNextItemWidth(-1.0f);
    // SliderInt writes into the local copy and returns true only when the user changed it. NoInput
    // turns off Ctrl+click text entry.
    if (ImGui::SliderInt("##slider", &position, 0, kVolumeSliderMax, "%d", ImGuiSliderFlags_NoInput)) set(slider, position);
    if (ImGui::IsItemActive()) m_focused = slider;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    if (slider == m_focused) draw->AddRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), colour);
    // Ticks are inset by half the grab width. For example, with min.x 10, max.x 370 and grab 5, a
    // tick halfway along the range sits at 10 + 5 + 350 × 0.5 = 190.
    const float grab = ImGui::GetStyle().GrabMinSize / 2;
    for (int32_t tick = 0; tick <= kVolumeSliderMax; tick += kVolumeSliderPage) {
        const float x = min.x + grab + (max.x - min.x - 2 * grab) * float(tick) / float(kVolumeSliderMax);
        draw->AddLine(ImVec2(x, max.y + 3), ImVec2(x, max.y + 3 + kTickHeight), colour);
    }
    // Lines on the draw list do not move the layout cursor, so this reserves room for the ticks.
    ImGui::Dummy(ImVec2(0, kTickHeight + 2));
    ImGui::PopID();
}

void SdlVolumeView::drawContents() {
    for (size_t slider = 0; slider < m_state.positions.size(); ++slider) drawSlider(slider);
    ImGui::Separator();
    // Places the 96-pixel-wide button flush with the right edge of the content region.
    ImGui::SetCursorPosX(ImGui::GetWindowContentRegionMax().x - 96);
    if (ImGui::Button("OK", ImVec2(96, 0))) close();
}

void SdlVolumeView::draw() {
    const ImGuiIO& io = ImGui::GetIO();
    if (m_alone) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        constexpr ImGuiWindowFlags kAlone = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                            ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
        ImGui::Begin("##qeli-volume-window", nullptr, kAlone);
        drawContents();
        ImGui::End();
        // The alone window has no popup, so it is not closed here.
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 lets the popup fit its contents.
    ImGui::SetNextWindowSize(ImVec2(kDialogWidth, 0));
    // Called on every draw so the modal stays open until m_finished is set.
    ImGui::OpenPopup(kTitle);
    // When BeginPopupModal returns false, EndPopup must not be called.
    if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) return;
    drawContents();
    if (m_finished) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace qeli::platform
