/*
 * Handles the messages the game window adds before the rest reach classWindow. windowProcedure
 * first offers each message to the text box, when one is set, then to handleGameMessage, whose
 * nullopt lets the message go on to the base procedure. The popup menu is built on creation and
 * kept current from two sides: the slot watcher rewrites slot items, and onInitMenuPopup copies
 * the preferences and interaction modes into a MenuState before the menu opens. Commands change
 * preferences or modes directly and call abortNotice where the game must react. Full screen stores
 * the windowed placement in m_windowed first, so leaving can restore it.
 */
#include "app/main_window.h"

#include "app/game_messages.h"
#include "app/game_window_requests.h"
#include "app/popup_menu.h"
#include "app/text_box_input.h"
#include "app/volume_dialog.h"
#include "app/window_geometry.h"
#include "app/window_title.h"
#include "files/engine_settings.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/font_families.h"
#include "text/fonts.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "platform/system_dialogs.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "saved/preferences.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

// The only window timer this class uses; the Timer case passes on every other id.
constexpr uint32_t kCursorTimer = 0;

WindowFrame windowFrame() {
    // Each frame size is split over two sides, with the odd pixel on the second: a frameWidth of 7
    // gives 3 and 4. The second value also takes the caption height.
    platform::WindowMetrics m = platform::windowMetrics();
    return {m.frameWidth / 2, m.captionHeight + m.frameHeight / 2, m.frameWidth - m.frameWidth / 2,
            m.frameHeight - m.frameHeight / 2};
}

PictureArea usableScreen() {
    platform::WindowMetrics m = platform::windowMetrics();
    return {m.usableX, m.usableY, m.maximizedWidth, m.maximizedHeight};
}

}  // namespace

classMainWindow::classMainWindow(script::ScriptContext& context, interaction::Interaction& interaction,
                                 DisplayState& display)
    : classWindow(context, interaction, display) {}

// Stopped here as well as on Destroy, because the watcher's callback captures `this` and writes
// m_popupMenu.
classMainWindow::~classMainWindow() { m_watcher.stop(); }

bool classMainWindow::fullScreen() const { return m_context.preferences.fullScreen != 0; }

void classMainWindow::returnToTitle(bool noQuestion) {
    // abortNotice runs only when the restart flag was set, so Cancel leaves the game as it was.
    if (askReturnToTitle(m_context.run, noQuestion)) abortNotice();
}

// Goes through this class's own procedure at once, so the quit question is asked before it
// returns.
void classMainWindow::close() { windowProcedure(platform::wm::Close, 0, 0); }

void classMainWindow::placeForGame(int32_t screenWidth, int32_t screenHeight) {
    // Until the game sets its caption, which it can do only once the window exists.
    m_shownTitle = defaultWindowTitle(platform::currentDirectory());
    setClientArea(m_display.windowWidth, m_display.windowHeight, 0, 0);
    // Centres the window: a screen 1920 wide with a window 800 wide gives x = 560.
    x = (screenWidth - m_display.windowWidth) / 2;
    y = (screenHeight - m_display.windowHeight) / 2;
    sizable = m_context.settings.windowSizeVariable;
    // Stored so that leaving full screen later restores this centred place.
    m_windowed = placement();
}

// ---- the game window procedure ----

intptr_t classMainWindow::windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The mouse point is taken from lParam for every message; textBoxTakesInput decides whether
    // the message is one it uses. A message it takes ends here with 0 and reaches neither the game
    // handling nor the base.
    if (text::TextBox* box = m_context.services.textBox) {
        GamePoint at = mapMousePoint(platform::pointParamX(lParam), platform::pointParamY(lParam));
        if (textBoxTakesInput(*box, m_interaction, message, wParam, at.x, at.y)) return 0;
    }
    if (auto result = handleGameMessage(message, wParam, lParam)) return *result;
    return classWindow::windowProcedure(message, wParam, lParam);
}

std::optional<intptr_t> classMainWindow::handleGameMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    namespace wm = platform::wm;
    switch (message) {
    // Create, Destroy, SetCursor and MouseMove do their work and still reach the base procedure.
    case wm::Create: onCreate(); return std::nullopt;
    case wm::Destroy: onDestroy(); return std::nullopt;
    case wm::Close: return onClose(wParam, lParam);
    case wm::SetCursor:
    case wm::MouseMove: onMouseActivity(); return std::nullopt;
    case wm::Timer:
        if (wParam != kCursorTimer) return std::nullopt;
        // The timer is killed first, so the cursor hides once per idle spell; onMouseActivity arms
        // it again.
        platform::killWindowTimer(kCursorTimer);
        post(MSG_CURSOR_HIDE);
        return std::nullopt;
    case wm::WindowPosChanged: showPicture(); return std::nullopt;
    case wm::Size:
        onSize(platform::pointParamX(lParam), platform::pointParamY(lParam));
        return std::nullopt;
    case wm::KeyDown:
        // Escape posts Close instead of handling it inline, so the quit question comes later from
        // the message loop; the key still reaches the base.
        if (wParam == platform::vk::Escape) post(wm::Close);
        return std::nullopt;
    case wm::SysKeyUp:
        if (wParam != platform::vk::Return) return std::nullopt;
        // Alt+Enter switches only while no hook is busy, but it returns 0 either way, so the base
        // never sees it.
        if (!anyHookBusy()) switchFullScreen(!fullScreen());
        return 0;
    // TODO: a left click on the auto-mode button ends auto mode, once the click areas exist.
    case wm::InitMenuPopup: onInitMenuPopup(); return 0;
    // The command id is the low 16 bits of wParam.
    case wm::Command: return onCommand(static_cast<uint32_t>(wParam & 0xFFFF), lParam);
    // These posted messages carry the client point where the sub-menu opens in lParam.
    case MSG_POPUP_SAVE_MENU: showSubMenu(menu_id::Save, lParam); return 0;
    case MSG_POPUP_LOAD_MENU: showSubMenu(menu_id::Load, lParam); return 0;
    case MSG_POPUP_FONT_MENU: showSubMenu(menu_id::FontFirst, lParam); return 0;
    case MSG_VOLUME_DIALOG:
        if (m_volumeDialog) m_volumeDialog->run();
        return 0;
    case MSG_SAVE_FILE_DIALOG: {
        // lParam points to the sender's request; a null one is ignored. The result is 1 only when
        // a path was chosen.
        auto* request = reinterpret_cast<SaveFileDialogRequest*>(lParam);
        if (!request) return 0;
        request->chosenPath = platform::showSaveFileDialog("ファイル出力先の選択", request->suggestedName);
        return request->chosenPath ? 1 : 0;
    }
    default: return std::nullopt;
    }
}

void classMainWindow::onCreate() {
    m_popupMenu = buildPopupMenu(platform::japaneseFontFamilies());
    // Each entry the watcher reports rewrites its slot's text and saved mark in the menu.
    m_watcher.start(m_context.settings.saveFolder, [this](const SlotEntry& entry) { setSlotEntry(m_popupMenu, entry.slot, entry.text, entry.saved); });
}

void classMainWindow::onDestroy() {
    m_watcher.stop();
    platform::killWindowTimer(kCursorTimer);
    // Scripts are ended before the main loop is asked to quit.
    m_context.run.endScripts();
    platform::quitMainLoop(0);
}

intptr_t classMainWindow::onClose(uintptr_t wParam, intptr_t lParam) {
    // On Cancel, 0 is returned and the base never sees Close, so the window stays.
    if (!askToQuit(m_context.run)) return 0;
    return classWindow::windowProcedure(platform::wm::Close, wParam, lParam);
}

bool classMainWindow::ask(const char* text) {
    platform::MessageBoxRequest request{"確認", text, platform::BoxButtons::OkCancel, platform::BoxIcon::Warning, true};
    return platform::showMessageBox(request) == platform::BoxAnswer::Ok;
}

void classMainWindow::onMouseActivity() {
    // Each mouse event shows a hidden cursor through a posted message.
    if (m_cursorHidden) post(MSG_CURSOR_SHOW);
    // A value of 0 or below arms no timer, so the cursor then stays visible.
    if (int32_t hideAfter = m_display.cursorAutoHideMs; hideAfter > 0)
        platform::setWindowTimer(kCursorTimer, static_cast<uint32_t>(hideAfter));
}

void classMainWindow::setCursorAutoHide(int32_t ms) {
    m_display.cursorAutoHideMs = ms;
    // Also kills a pending timer, so a hide already under way never happens.
    if (ms <= 0) platform::killWindowTimer(kCursorTimer);
}

void classMainWindow::onSize(int32_t width, int32_t height) {
    // Zero or negative sizes are ignored.
    if (width <= 0 || height <= 0) return;
    if (fullScreen()) {
        PictureArea picture = letterbox(m_context.settings.baseWidth, m_context.settings.baseHeight, width, height);
        setClientArea(picture.width, picture.height, picture.x, picture.y);
    } else {
        int32_t baseWidth = m_context.settings.baseWidth, baseHeight = m_context.settings.baseHeight;
        // Takes the previous client size together with the new size, so the window grows or
        // shrinks at the game's aspect ratio.
        PictureArea kept = keepAspect(baseWidth, baseHeight, m_clientWidth, m_clientHeight, width, height);
        // A window dragged larger than the screen, or past its edge, comes back onto it.
        PictureArea placed = keepOnScreen({x, y, kept.width, kept.height}, windowFrame(), usableScreen(), baseWidth, baseHeight);
        setClientArea(placed.width, placed.height, 0, 0);
        bool moved = placed.x != x || placed.y != y;
        x = placed.x;
        y = placed.y;
        // The window is placed again only when the result differs from what the platform reported.
        if (moved || placed.width != width || placed.height != height) platform::placeGameWindow(placement());
        // Kept current so that leaving full screen returns to this size and place.
        m_windowed = placement();
    }
    showPicture();
}

void classMainWindow::showSubMenu(uint32_t menuId, intptr_t clientPoint) {
    const platform::Menu* items = nullptr;
    if (menuId == menu_id::FontFirst) {
        // The font sub-menu is found as a top-level item whose first child has id FontFirst; Save
        // and Load are looked up by their own ids.
        for (const platform::MenuItem& item : m_popupMenu)
            if (!item.items.empty() && item.items.front().id == menu_id::FontFirst) items = &item.items;
    } else if (const platform::MenuItem* holder = platform::findMenuItem(m_popupMenu, menuId)) {
        items = &holder->items;
    }
    // A missing or empty sub-menu opens nothing.
    if (!items || items->empty()) return;
    // Marks are refreshed first, so greyed and checked items match the present state.
    onInitMenuPopup();
    platform::openPopupMenu(*items, platform::pointParamX(clientPoint), platform::pointParamY(clientPoint));
}

// ---- the menu ----

void classMainWindow::onInitMenuPopup() {
    MenuState state;
    state.fullScreen = fullScreen();
    state.hookBusy = anyHookBusy();
    state.desktopBitsPerPixel = m_display.desktopBitsPerPixel;
    state.textSpeed = m_context.preferences.textSpeed;
    state.effectLevel = m_context.preferences.effectLevel;
    state.transitionSkip = m_context.preferences.transitionSkip != 0;
    state.saveEnable = m_interaction.modes.saveEnable != 0;
    state.loadEnable = m_interaction.modes.loadEnable != 0;
    state.skipMode = m_interaction.modes.skip != 0;
    state.alreadySkipMode = m_interaction.modes.alreadySkip != 0;
    state.autoMode = m_interaction.modes.autoMode != 0;
    // Read while the game thread runs, as the original did: a frame pushed or popped meanwhile
    // only changes which level the greyed marks follow.
    const script::ScriptRecord* frame = m_context.top();
    // With no script frame, the skip level counts as 0.
    state.skipLevel = frame ? frame->skipLevel : 0;
    applyMenuState(m_popupMenu, state);
}

intptr_t classMainWindow::onCommand(uint32_t id, intptr_t lParam) {
    using namespace menu_id;
    switch (id) {
    case FullScreen:
    case Windowed:
        // Choosing the mode already in use does nothing.
        if ((id == FullScreen) != fullScreen()) {
            switchFullScreen(id == FullScreen);
        }
        return 0;
    case Exit: post(platform::wm::Close); return 0;
    case TextSlow: m_context.preferences.textSpeed = 60; return 0;
    case TextNormal: m_context.preferences.textSpeed = 30; return 0;
    case TextFast: m_context.preferences.textSpeed = 1; return 0;
    case TextNoWait: m_context.preferences.textSpeed = 0; return 0;
    case EffectSpeed: setEffectLevel(0); return 0;
    case EffectNormal: setEffectLevel(1); return 0;
    case EffectQuality: setEffectLevel(2); return 0;
    case TransitionOn: m_context.preferences.transitionSkip = 0; return 0;
    case TransitionOff: m_context.preferences.transitionSkip = 1; return 0;
    // Each mode toggles, then abortNotice lets the game react to the change.
    case Skip: m_interaction.modes.skip = !m_interaction.modes.skip; abortNotice(); return 0;
    case AlreadySkip: m_interaction.modes.alreadySkip = !m_interaction.modes.alreadySkip; abortNotice(); return 0;
    case AutoPlay: m_interaction.modes.autoMode = !m_interaction.modes.autoMode; abortNotice(); return 0;
    case HideTextWindow: post(MSG_HIDE_TEXT_WINDOW); return 0;
    case Volume: post(MSG_VOLUME_DIALOG); return 0;
    case ReturnToTitle:
        // A nonzero lParam skips the question.
        if (askReturnToTitle(m_context.run, lParam != 0)) abortNotice();
        return 0;
    default: break;
    }
    if (id >= FontFirst && id <= FontLast) {
        if (const platform::MenuItem* font = platform::findMenuItem(m_popupMenu, id)) {
            // The face name is stored in Shift-JIS, or as the menu's UTF-8 text when it cannot be
            // converted, and is then given to every font slot when a font service exists.
            m_context.preferences.chosenFontFace = platform::utf8ToCp932(font->text).value_or(font->text);
            if (m_context.services.fonts) m_context.services.fonts->setFaceOfAllSlots(m_context.preferences.chosenFontFace);
        }
        return 0;
    }
    // Every other id goes to onSlotCommand, which ignores ids outside both slot ranges.
    onSlotCommand(id);
    return 0;
}

void classMainWindow::setEffectLevel(int32_t level) {
    m_context.preferences.effectLevel = level;
}

void classMainWindow::onSlotCommand(uint32_t id) {
    using namespace menu_id;
    // The slot is the offset from 48000, so id 48003 saves slot 3; nothing happens while saving is
    // disabled.
    if (id >= SaveSlotFirst && id <= SaveSlotLast && m_interaction.modes.saveEnable) {
        // The game thread stops before its next command, so that the state does not change while
        // it is written.
        m_context.gate.reset();
        if (ask("セーブします。よろしいですか？") && m_context.services.saves)
            m_context.services.saves->requestMenuSave(static_cast<int32_t>(id - 48000), title());
        // Opened again whatever the answer, so the game thread resumes after a Cancel too.
        m_context.gate.set();
    } else if (id >= LoadSlotFirst && id <= LoadSlotLast && m_interaction.modes.loadEnable) {
        if (!ask("ロードします。よろしいですか？")) return;
        // Id 49002 loads slot 2. Unlike saving, the game thread is not held while the player is
        // asked.
        m_context.run.requestLoad(static_cast<int32_t>(id - 49000));
        abortNotice();
    }
}

// ---- full screen ----

void classMainWindow::switchFullScreen(bool on) {
    if (on) enterFullScreen();
    else leaveFullScreen();
    // After either switch, the picture is redrawn and the normal cursor is set.
    showPicture();
    platform::setCursor(m_context.settings.normalCursor);
}

void classMainWindow::enterFullScreen() {
    // Without a system window nothing changes, not even the preference.
    if (!m_hasSystemWindow) return;
    // Saved before the switch is tried, so a failed switch restores the window from it.
    m_windowed = placement();
    if (!platform::setGameWindowFullScreen(true)) {
        // On failure, leaving restores the windowed area and records full screen as off.
        leaveFullScreen();
        return;
    }
    // The desktop keeps its resolution; the picture keeps the game's aspect ratio inside it.
    platform::DisplayMode desktop = platform::desktopMode();
    PictureArea picture = letterbox(m_context.settings.baseWidth, m_context.settings.baseHeight, desktop.width, desktop.height);
    setClientArea(picture.width, picture.height, picture.x, picture.y);
    // The preference is set only when the switch succeeded.
    m_context.preferences.fullScreen = 1;
}

void classMainWindow::leaveFullScreen() {
    // Without a system window, the client area and position are still restored; only the platform
    // calls are skipped.
    if (m_hasSystemWindow) platform::setGameWindowFullScreen(false);
    setClientArea(m_windowed.clientWidth, m_windowed.clientHeight, 0, 0);
    x = m_windowed.x;
    y = m_windowed.y;
    if (m_hasSystemWindow) platform::placeGameWindow(placement());
    m_context.preferences.fullScreen = 0;
}

}  // namespace qeli::app
