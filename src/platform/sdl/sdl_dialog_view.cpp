/*
 * Two full-window Dear ImGui dialogs, drawn inside a frame. SdlDisplaySizeView edits its own
 * DisplaySizeDialogState, a radio mode and a combo selection, and result yields it only once
 * accepted. SdlPathPromptView edits a path in a fixed buffer, and accept takes the path only after
 * filesystem checks, asking for a second OK before it overwrites an existing file. Both answer to
 * their buttons and to Enter and Escape.
 */
#include "platform/sdl/sdl_dialog_view.h"

#include <imgui.h>

#include <filesystem>

namespace qeli::platform {

void SdlDisplaySizeView::finish(bool accepted) {
    // The first finish wins, so a later key or click cannot turn an answer around.
    if (m_finished) return;
    m_finished = true;
    m_accepted = accepted;
}

std::optional<DisplaySizeDialogState> SdlDisplaySizeView::result() const {
    return m_finished && m_accepted ? std::optional(m_state) : std::nullopt;
}

void SdlDisplaySizeView::handleKey(SDL_Scancode key) {
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) finish(true);
    if (key == SDL_SCANCODE_ESCAPE) finish(false);
}

void SdlDisplaySizeView::drawModeList() {
    // A selection out of range, such as -1, shows an empty label rather than indexing past the
    // entries.
    const char* shown = m_state.selected >= 0 && size_t(m_state.selected) < m_state.entries.size()
                            ? m_state.entries[size_t(m_state.selected)].c_str()
                            : "";
    ImGui::SetNextItemWidth(-1.0f);
    if (!ImGui::BeginCombo("##modes", shown)) return;
    for (size_t i = 0; i < m_state.entries.size(); ++i) {
        // Ids by index keep entries with the same text apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(m_state.entries[i].c_str(), int(i) == m_state.selected)) m_state.selected = int(i);
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void SdlDisplaySizeView::draw() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("##display-size", nullptr, kFlags);
    ImGui::TextUnformatted("FullScreen時の画面サイズ");
    ImGui::Separator();
    static constexpr const char* kModes[] = {"AUTO", "解像度の変更を行わない", "選択"};
    for (int mode = 0; mode < 3; ++mode)
        if (ImGui::RadioButton(kModes[mode], m_state.checkedMode == mode)) m_state.checkedMode = mode;
    drawModeList();
    ImGui::Separator();
    if (ImGui::Button("OK", ImVec2(96, 0))) finish(true);
    ImGui::SameLine();
    if (ImGui::Button("キャンセル", ImVec2(96, 0))) finish(false);
    ImGui::End();
}

SdlPathPromptView::SdlPathPromptView(const std::string& initialPath) {
    // A new id for each prompt keeps ImGui from carrying one prompt's field state into the next.
    static int prompts = 0;
    m_fieldId = ++prompts;
    // At most size - 1 characters are copied, so longer paths are cut and the last byte is left
    // for the terminator.
    initialPath.copy(m_path.data(), m_path.size() - 1);
}

void SdlPathPromptView::accept() {
    namespace fs = std::filesystem;
    const std::string path(m_path.data());
    std::error_code ec;
    const fs::path chosen(path);
    // Fails for an empty path, for one ending in a separator, or for a parent that is not a
    // folder; a bare name is checked against the current folder, and ec turns filesystem errors
    // into false.
    if (path.empty() || !chosen.has_filename() || !fs::is_directory(chosen.parent_path().empty() ? "." : chosen.parent_path(), ec)) {
        m_warning = "フォルダが存在しません。";
        return;
    }
    if (fs::is_directory(chosen, ec)) {
        m_warning = "フォルダには書き込めません。";
        return;
    }
    // The first OK on an existing file only remembers the path; a second OK with the same text
    // passes, while any other existing path asks again.
    if (fs::exists(chosen, ec) && m_confirmedPath != path) {
        m_warning = "既に存在します。もう一度 OK で上書きします。";
        m_confirmedPath = path;
        return;
    }
    m_result = path;
    m_finished = true;
}

void SdlPathPromptView::handleKey(SDL_Scancode key) {
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) accept();
    if (key == SDL_SCANCODE_ESCAPE) close();
}

void SdlPathPromptView::draw() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("##path-prompt", nullptr, kFlags);
    ImGui::TextUnformatted("保存先のファイル名:");
    ImGui::SetNextItemWidth(-1.0f);
    // Focuses the field on the first frame, so typing goes straight into it.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::PushID(m_fieldId);
    ImGui::InputText("##path", m_path.data(), m_path.size());
    ImGui::PopID();
    ImGui::TextUnformatted(m_warning.c_str());
    if (ImGui::Button("OK", ImVec2(96, 0))) accept();
    ImGui::SameLine();
    if (ImGui::Button("キャンセル", ImVec2(96, 0))) close();
    ImGui::End();
}

}  // namespace qeli::platform
