#include "platform/sdl/sdl_overlay.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/cp932_characters.h"
#include "platform/font_families.h"
#include "platform/main_thread.h"
#include "platform/window_events.h"

namespace qeli::platform {

namespace {

constexpr const char* kMenuName = "qeli-popup-menu";

// Every character a game's text can hold (Dear ImGui's own Japanese ranges leave out "…", "※" and
// the rarer kanji), as glyph ranges: pairs of first and last, then 0. Built once, kept for the atlases.
const ImWchar* gameGlyphRanges() {
    static const std::vector<ImWchar> ranges = [] {
        std::vector<ImWchar> pairs;
        for (char32_t c : cp932Characters()) {
            if (c > 0xFFFF) continue;
            if (!pairs.empty() && pairs.back() + 1u == c) pairs.back() = static_cast<ImWchar>(c);
            else pairs.insert(pairs.end(), {static_cast<ImWchar>(c), static_cast<ImWchar>(c)});
        }
        pairs.push_back(0);
        return pairs;
    }();
    return ranges.data();
}

// Once per process: without a Japanese face the menu and every box would show only question marks.
void warnNoJapaneseFace() {
    static std::once_flag warned;
    std::call_once(warned, [] {
        std::fputs("qeli: no Japanese font is installed; menus and message boxes cannot show Japanese "
                   "(install fonts-ipafont-gothic, or run scripts/setup)\n", stderr);
    });
}

void post(WindowMessage message) {
    postToMainThread([message] { deliverWindowMessage(message); });
}

// Returns the id of the item chosen in this frame, 0 when none.
uint32_t drawItems(const Menu& menu) {
    uint32_t chosen = 0;
    for (size_t i = 0; i < menu.size(); ++i) {
        const MenuItem& item = menu[i];
        ImGui::PushID(static_cast<int>(i));
        if (item.separator) {
            ImGui::Separator();
        } else if (!item.items.empty()) {
            if (ImGui::BeginMenu(item.text.c_str(), !item.greyed)) {
                if (uint32_t id = drawItems(item.items)) chosen = id;
                ImGui::EndMenu();
            }
        } else if (ImGui::MenuItem(item.text.c_str(), nullptr, item.checked, !item.greyed)) {
            chosen = item.id;
        }
        ImGui::PopID();
    }
    return chosen;
}

}  // namespace

// Each window has its own Dear ImGui context (a box may get a window of its own beside the game
// window's); every entry point makes its own context the current one.
class SdlOverlay::ContextScope {
public:
    explicit ContextScope(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
    ~ContextScope() { ImGui::SetCurrentContext(m_previous); }

private:
    ImGuiContext* m_previous;
};

SdlOverlay::~SdlOverlay() {
    if (!m_context) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    if (m_started) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(m_context);
    ImGui::SetCurrentContext(previous == m_context ? nullptr : previous);
}

bool SdlOverlay::start(SDL_Window* window, SDL_Renderer* renderer) {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ContextScope scope(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // The player's menu choices are not worth a file in the game folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsLight();
    if (auto file = japaneseFontFile()) {
        ImFontConfig config;
        // Full-width glyphs need no sub-pixel positions; this keeps the atlas of every character small.
        config.OversampleH = 1;
        config.PixelSnapH = true;
        io.Fonts->AddFontFromFileTTF(file->c_str(), kOverlayFontPixels, &config, gameGlyphRanges());
        // SDL's textures take any height: the atlas is not rounded up to a power of two.
        io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    }
    if (io.Fonts->Fonts.empty()) {
        warnNoJapaneseFace();
        io.Fonts->AddFontDefault();
    }
    m_started = ImGui_ImplSDL2_InitForSDLRenderer(window) && ImGui_ImplSDLRenderer_Init(renderer);
    return m_started;
}

bool SdlOverlay::handleEvent(const SDL_Event& event) {
    if (!m_started) return false;
    // The press that opens the menu belongs to the game: Dear ImGui must not see it as a click that
    // closes the menu in the frame it opens.
    if (!active() && event.type == SDL_MOUSEBUTTONDOWN) return false;
    ContextScope scope(m_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!active()) return false;
    switch (event.type) {
    case SDL_KEYDOWN: handleKey(event.key.keysym); return true;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    default: return false;
    }
}

// A box takes its keys (box_keyboard.h) and is closed in the next frame; Escape closes the menu.
void SdlOverlay::handleKey(const SDL_Keysym& key) {
    if (m_dialog) {
        m_dialog->handleKey(key.scancode);
    } else if (m_box) {
        m_box->handleKey(key.scancode, (key.mod & KMOD_SHIFT) != 0);
    } else if (m_menuState == MenuState::Open && key.scancode == SDL_SCANCODE_ESCAPE) {
        closeMenu(0);
    }
}

void SdlOverlay::openMenu(Menu menu, int clientX, int clientY) {
    if (!m_started || m_menuState != MenuState::Closed) return;
    m_menu = std::move(menu);
    m_menuX = static_cast<float>(clientX);
    m_menuY = static_cast<float>(clientY);
    m_menuState = MenuState::Opening;
    post({wm::EnterMenuLoop, 1, 0});
}

void SdlOverlay::closeMenu(uint32_t chosenId) {
    m_menuState = MenuState::Closed;
    m_menu.clear();
    post({wm::ExitMenuLoop, 1, 0});
    if (chosenId != 0) post({wm::Command, chosenId, 0});
}

void SdlOverlay::showBox(const MessageBoxRequest& request, bool alone) {
    m_box.emplace(request, alone);
    m_boxAnswer.reset();
}

void SdlOverlay::takeAnswerOfBox() {
    if (!m_box || !m_box->answer()) return;
    m_boxAnswer = m_box->answer();
    m_box.reset();
}

std::optional<ClientSize> SdlOverlay::boxSize() const { return m_box ? m_box->laidOutSize() : std::nullopt; }

std::optional<BoxAnswer> SdlOverlay::takeBoxAnswer() {
    auto answer = m_boxAnswer;
    m_boxAnswer.reset();
    return answer;
}

void SdlOverlay::draw() {
    if (!m_started || !active()) return;
    ContextScope scope(m_context);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (m_dialog) m_dialog->draw();
    else if (m_box) m_box->draw();
    else drawMenu();
    takeAnswerOfBox();
    if (m_dialog && m_dialog->finished()) m_dialog = nullptr;
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void SdlOverlay::drawMenu() {
    if (m_menuState == MenuState::Opening) {
        ImGui::SetNextWindowPos(ImVec2(m_menuX, m_menuY));
        ImGui::OpenPopup(kMenuName);
        m_menuState = MenuState::Open;
    }
    if (ImGui::BeginPopup(kMenuName)) {
        uint32_t chosen = drawItems(m_menu);
        ImGui::EndPopup();
        if (chosen != 0) closeMenu(chosen);
    } else {
        // A click outside the menu dismissed it.
        closeMenu(0);
    }
}

}  // namespace qeli::platform
