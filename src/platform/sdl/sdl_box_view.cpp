#include "platform/sdl/sdl_box_view.h"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace qeli::platform {

namespace {

constexpr float kIconSize = 32.0f;
constexpr float kButtonWidth = 96.0f;
// Long lines wrap at this width, as the system box wraps them rather than growing past the screen.
constexpr float kWrapWidth = 560.0f;
// Room kept between a box and the edges of the game window it lies over.
constexpr float kMargin = 32.0f;
// The popup's title: the caption shown, a fixed id (an empty caption or one with "##" stays a title).
constexpr const char* kPopupId = "###qeli-message-box";

std::optional<BoxKey> boxKeyOf(SDL_Scancode key, bool shift) {
    switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return BoxKey::Enter;
    case SDL_SCANCODE_SPACE: return BoxKey::Space;
    case SDL_SCANCODE_ESCAPE: return BoxKey::Escape;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_UP: return BoxKey::Previous;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_DOWN: return BoxKey::Next;
    case SDL_SCANCODE_TAB: return shift ? BoxKey::Previous : BoxKey::Next;
    default: return key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z ? std::optional(BoxKey::Letter) : std::nullopt;
    }
}

}  // namespace

void SdlBoxView::handleKey(SDL_Scancode key, bool shift) {
    std::optional<BoxKey> boxKey = boxKeyOf(key, shift);
    if (!boxKey || m_answer) return;
    char letter = static_cast<char>('A' + (key - SDL_SCANCODE_A));
    m_answer = m_keys.press(*boxKey, letter);
}

void SdlBoxView::draw() {
    ImGuiIO& io = ImGui::GetIO();
    if (m_alone) {
        // The window fills the system window, which then takes the size the contents asked for.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        constexpr ImGuiWindowFlags kAlone = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                            ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                            ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar;
        ImGui::Begin("##qeli-box-window", nullptr, kAlone);
        m_size = drawContents();
        ImGui::End();
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    std::string title = m_request.caption + kPopupId;
    ImGui::OpenPopup(title.c_str());
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    drawContents();
    if (m_answer) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

ClientSize SdlBoxView::drawContents() {
    ImVec2 origin = ImGui::GetWindowPos();
    float left = ImGui::GetCursorPosX();
    if (m_request.icon != BoxIcon::None) {
        drawIcon();
        ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x * 2);
    }
    float wrap = kWrapWidth;
    if (!m_alone) wrap = std::clamp(ImGui::GetIO().DisplaySize.x - 2 * kMargin - kIconSize, kButtonWidth, kWrapWidth);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(m_request.text.c_str());
    ImGui::PopTextWrapPos();
    float right = ImGui::GetItemRectMax().x - origin.x;
    ImGui::Spacing();
    ImGui::Spacing();
    right = std::max(right, drawButtons(left, right));
    ImVec2 padding = ImGui::GetStyle().WindowPadding;
    float bottom = ImGui::GetItemRectMax().y - origin.y;
    return {static_cast<int>(right + padding.x + 0.5f), static_cast<int>(bottom + padding.y + 0.5f)};
}

// The system's four icons, drawn: a warning triangle, an error disc with a cross, and the information
// and question discs.
void SdlBoxView::drawIcon() {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kIconSize, kIconSize));
    ImVec2 centre(at.x + kIconSize / 2, at.y + kIconSize / 2);
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    const char* mark = nullptr;
    switch (m_request.icon) {
    case BoxIcon::Warning:
        draw->AddTriangleFilled(ImVec2(centre.x, at.y + 1), ImVec2(at.x + kIconSize - 1, at.y + kIconSize - 2),
                                ImVec2(at.x + 1, at.y + kIconSize - 2), IM_COL32(250, 200, 20, 255));
        draw->AddTriangle(ImVec2(centre.x, at.y + 1), ImVec2(at.x + kIconSize - 1, at.y + kIconSize - 2),
                          ImVec2(at.x + 1, at.y + kIconSize - 2), IM_COL32(120, 90, 0, 255));
        draw->AddRectFilled(ImVec2(centre.x - 1.5f, at.y + 10), ImVec2(centre.x + 1.5f, at.y + 22), IM_COL32(0, 0, 0, 255));
        draw->AddRectFilled(ImVec2(centre.x - 1.5f, at.y + 24), ImVec2(centre.x + 1.5f, at.y + 27), IM_COL32(0, 0, 0, 255));
        return;
    case BoxIcon::Error: {
        draw->AddCircleFilled(centre, kIconSize / 2 - 1, IM_COL32(210, 40, 40, 255));
        const float arm = 7.0f;
        draw->AddLine(ImVec2(centre.x - arm, centre.y - arm), ImVec2(centre.x + arm, centre.y + arm), white, 3.0f);
        draw->AddLine(ImVec2(centre.x - arm, centre.y + arm), ImVec2(centre.x + arm, centre.y - arm), white, 3.0f);
        return;
    }
    case BoxIcon::Information: mark = "i"; break;
    case BoxIcon::Question: mark = "?"; break;
    case BoxIcon::None: return;
    }
    draw->AddCircleFilled(centre, kIconSize / 2 - 1, IM_COL32(40, 100, 210, 255));
    ImVec2 size = ImGui::CalcTextSize(mark);
    draw->AddText(ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), white, mark);
}

// Centred under the text between `left` and `right`; the focused button wears a frame, as the system
// box marks its default. Returns the right edge of the row.
float SdlBoxView::drawButtons(float left, float right) {
    std::span<const BoxButtonFace> faces = boxButtonFaces(m_request.buttons);
    float spacing = ImGui::GetStyle().ItemSpacing.x;
    float row = static_cast<float>(faces.size()) * kButtonWidth + static_cast<float>(faces.size() - 1) * spacing;
    float start = std::max(left, (left + right - row) / 2);
    ImGui::SetCursorPosX(start);
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        bool focused = i == m_keys.focus();
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, focused ? 2.0f : 1.0f);
        std::string label(faces[i].label);
        if (ImGui::Button(label.c_str(), ImVec2(kButtonWidth, 0)) && !m_answer) {
            m_keys.setFocus(i);
            m_answer = faces[i].answer;
        }
        ImGui::PopStyleVar();
    }
    return start + row;
}

}  // namespace qeli::platform
