#include "interaction/key_wait_session.h"

#include <algorithm>
#include <limits>

#include "interaction/history_view.h"
#include "interaction/interaction.h"
#include "interaction/key_wait.h"
#include "interaction/key_wait_icon.h"
#include "interaction/mode_icons.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "script/control_flow.h"
#include "script/script_context.h"
#include "script/window_message_hook.h"
#include "sound/sound_manager.h"
#include "text/message_commands.h"
#include "text/text_services.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace fn = key_wait_function;

namespace {

constexpr int32_t kAdvanceId = 1;
constexpr uint32_t kWheelAfterHistoryMs = 500;

// Auto mode: the auto speed plus what the text shown since the last key wait added.
std::optional<uint32_t> autoWaitMs(script::ScriptContext& c, const Interaction& in) {
    if (!in.modes.autoMode) return std::nullopt;
    if (!c.services.textWindows) return 0;
    const text::TextWindows& windows = text::windowsOf(c);
    return uint32_t(std::max<int64_t>(0, int64_t{windows.autoSpeed} + windows.characterWaitTotal));
}

}  // namespace

KeyWaitIds keyWaitIds(int32_t mask) {
    KeyWaitIds ids;
    int32_t next = kAdvanceId + 1;
    auto take = [&](int32_t bit, int32_t& id) {
        if (mask & bit) id = next++;
    };
    take(fn::kHistory, ids.history);
    take(fn::kWindowErase, ids.erase);
    take(fn::kSkip, ids.skip);
    take(fn::kAutoMode, ids.autoMode);
    take(fn::kAlreadySkip, ids.alreadySkip);
    ids.keyInSkip = next++;
    take(fn::kSubMenu, ids.subMenu);
    ids.firstUser = next;
    return ids;
}

KeyWaitSession::KeyWaitSession(script::ScriptContext& c, Interaction& in, bool untilVoiceEnds, KeyWaitIcon* icon)
    : m_c(c),
      m_in(in),
      m_mask(in.keyWait.functionMask),
      m_ids(keyWaitIds(m_mask)),
      m_selector(c),
      m_builder(c, m_selector),
      m_autoWait(autoWaitMs(c, in)),
      m_voice(c, untilVoiceEnds),
      m_icon(icon) {}

// ---- the areas ----

void KeyWaitSession::addKeyList(int32_t id, const KeyTable& keys, bool acceptHeld) {
    const std::vector<int32_t> codes = keys.codes();
    m_selector.setKeyList(m_selector.addArea(id), codes, acceptHeld);
}

void KeyWaitSession::build() {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    m_selector.setRectangle(m_selector.addArea(kAdvanceId), {kMin, kMin, kMax, kMax});
    m_selector.setButton(m_selector.addArea(kAdvanceId), area_button::kWheelBackward);
    const ClickAreas& areas = m_in.clickAreas;
    if (m_ids.history > 0) {
        m_builder.build(m_ids.history, areas[SystemArea::HistoryMode]);
        if (m_mask & fn::kHistoryKeys) addKeyList(m_ids.history, m_in.keys.historyMode, false);
        if (m_mask & fn::kHistoryWheel)
            m_selector.setButton(m_selector.addArea(m_ids.history), area_button::kWheelForward);
    }
    if (m_ids.erase > 0) {
        m_builder.build(m_ids.erase, areas[SystemArea::WindowErase]);
        if (m_mask & fn::kWindowEraseKeys) addKeyList(m_ids.erase, m_in.keys.windowErase, false);
        m_selector.setMessage(m_selector.addArea(m_ids.erase), script::MSG_HIDE_TEXT_WINDOW);
    }
    if (m_ids.skip > 0) m_builder.build(m_ids.skip, areas[SystemArea::Skip]);
    if (m_ids.autoMode > 0) {
        m_autoLook = m_in.modes.autoMode;
        m_autoButton = m_builder.build(m_ids.autoMode, areas[m_autoLook ? SystemArea::AutoModeExecute : SystemArea::AutoMode]);
        addKeyList(m_ids.autoMode, m_in.keys.autoMode, false);
    }
    if (m_ids.alreadySkip > 0) m_builder.build(m_ids.alreadySkip, areas[SystemArea::AlreadySkip]);
    // Holding a KeyInSkip key passes the wait only where the script lets text be skipped.
    const script::ScriptRecord* frame = m_c.top();
    if (frame && frame->skipLevel != 0) addKeyList(m_ids.keyInSkip, m_in.keys.keyInSkip, true);
    if (m_ids.subMenu > 0 && areas.subMenuScript && frame && frame->subMenuEnable)
        m_selector.setButton(m_selector.addArea(m_ids.subMenu), area_button::kRight);
    if (m_mask & fn::kUserAreas) buildUserAreas();
}

void KeyWaitSession::buildUserAreas() {
    int32_t id = m_ids.firstUser;
    for (const UserArea& user : m_in.clickAreas.user) {
        const int32_t areaId = id++;
        if (user.flags & user_area_flag::kHistoryIndication) continue;
        if (!user.area.rect.allZero()) {
            HitArea* area = m_builder.build(areaId, user.area, user.script.empty());
            if (area && (user.flags & user_area_flag::kHoverTriggered)) area->selectOnHover = true;
        }
        if (!user.keys.empty()) m_selector.setKeyList(m_selector.addArea(areaId), user.keys, false);
    }
}

// ---- the wait loop ----

// Auto mode waits its time, or 100 ms turns while a voice plays; `--autoplay` presses Decide a
// little after the wait began.
std::optional<uint32_t> KeyWaitSession::turnLimit(bool& autoplay) {
    autoplay = false;
    const auto limit = m_voice.nextTurn(m_in.modes.autoMode ? std::optional(m_autoWait.value_or(0)) : std::nullopt);
    if (limit || !m_in.autoplayDelayMs) return limit;
    autoplay = true;
    const uint32_t elapsed = platform::nowMs() - m_started;
    return elapsed < *m_in.autoplayDelayMs ? *m_in.autoplayDelayMs - elapsed : 0;
}

void KeyWaitSession::run() {
    build();
    m_started = platform::nowMs();
    bool timedOut = false;
    for (bool again = true; again;) {
        if (!timedOut) m_selector.clearFocusAndSelection();
        again = false;
        bool autoplay = false;
        const std::optional<uint32_t> limit = turnLimit(autoplay);
        int32_t result = m_selector.wait(limit);
        timedOut = m_selector.waitStatus() == kWaitTimedOut;
        if (timedOut && autoplay) {
            // Autoplay's time is up: the player pressed Decide.
            timedOut = false;
            result = kAdvanceId;
        } else if (timedOut && m_voice.voiceKeptWaiting()) {
            // The voice played when the turn began: the next turn looks again.
            again = true;
            continue;
        } else if (timedOut || m_selector.cancelled()) {
            // A mode switched from a key or the menu cancels the wait; that is no click.
            result = -1;
        }
        if (result != -1 && result == m_ids.subMenu) {
            m_in.modes.skip = 0;
            m_in.modes.alreadySkip = 0;
        } else if (!timedOut && !m_selector.cancelled()) {
            applyCancelByClick(result, again);
        }
        if (m_c.run.interrupted()) break;
        // The wheel turned back just after the history view closed belongs to the view, not the text.
        const std::optional<uint32_t> closed = m_in.history.closedAtMs;
        if (result == kAdvanceId && m_selector.lastMessage() == platform::wm::MouseWheel && closed &&
            platform::nowMs() - *closed < kWheelAfterHistoryMs) {
            result = -1;
            again = true;
        }
        if (!again) again = act(result);
        synchroniseModeIcons(m_c);
        refreshAutoButton();
    }
}

// A click ends auto mode whatever it selected, and ends the skip modes unless it was their button.
void KeyWaitSession::applyCancelByClick(int32_t& result, bool& again) {
    PlayModes& modes = m_in.modes;
    if (modes.autoCancelByClick && modes.autoMode) {
        modes.autoMode = 0;
        result = -1;
        again = true;
    }
    if (modes.alreadySkipCancelByClick && result != m_ids.alreadySkip) modes.alreadySkip = 0;
    if (modes.skipCancelByClick && result != m_ids.skip) modes.skip = 0;
}

bool KeyWaitSession::act(int32_t result) {
    PlayModes& modes = m_in.modes;
    if (result == -1 || result == kAdvanceId) return false;
    if (result == m_ids.history) return actOnHistory();
    if (result == m_ids.erase) {
        if (modes.autoMode) modes.autoMode = 0;
        else if (m_c.services.textWindows && m_c.services.renderer) text::windowErasePause(m_c);
        return !m_c.run.interrupted();
    }
    if (result == m_ids.skip) {
        modes.skip = !modes.skip;
        if (modes.exclusive) modes.autoMode = modes.alreadySkip = 0;
        return false;
    }
    if (result == m_ids.alreadySkip) return actOnAlreadySkip();
    if (result == m_ids.autoMode) {
        modes.autoMode = !modes.autoMode;
        if (modes.exclusive) modes.skip = modes.alreadySkip = 0;
        // Switched on, auto mode ends the wait at the next turn.
        m_autoWait = 0;
        return true;
    }
    if (result == m_ids.subMenu) return actOnSubMenu();
    if (result == m_ids.keyInSkip) return false;
    if ((m_mask & fn::kUserAreas) && result >= m_ids.firstUser) return actOnUserArea(result);
    return false;
}

// Inside a sub-menu the history button ends the wait instead. The voice stops as at the end of a wait.
bool KeyWaitSession::actOnHistory() {
    const script::ScriptRecord* frame = m_c.top();
    if (frame && frame->subMenuMark) return false;
    if (m_icon) m_icon->hide();
    if (m_c.services.sound) m_c.services.sound->fadeOutKeyInStop(100);
    runHistoryViewOverPage(m_c, m_in);
    if (m_icon) m_icon->show();
    return !m_c.run.interrupted();
}

// Switched on over text already read it passes the wait; over unread text the wait goes on.
bool KeyWaitSession::actOnAlreadySkip() {
    PlayModes& modes = m_in.modes;
    modes.alreadySkip = !modes.alreadySkip;
    if (modes.exclusive) modes.autoMode = modes.skip = 0;
    if (modes.alreadySkip && m_c.alreadyRead) return false;
    if (modes.alreadySkipCancelByClick) modes.alreadySkip = 0;
    return true;
}

bool KeyWaitSession::actOnSubMenu() {
    if (m_in.modes.autoMode) {
        m_in.modes.autoMode = 0;
        return true;
    }
    const ClickAreas& areas = m_in.clickAreas;
    const script::ScriptRecord* frame = m_c.top();
    if (!areas.subMenuScript || !frame || !frame->subMenuEnable) return true;
    startNested(*areas.subMenuScript, areas.subMenuKeepsSounds);
    return false;
}

bool KeyWaitSession::actOnUserArea(int32_t result) {
    const size_t index = size_t(result - m_ids.firstUser);
    if (index >= m_in.clickAreas.user.size()) return true;
    const UserArea& user = m_in.clickAreas.user[index];
    if (user.script.empty()) return true;
    startNested(user.script, (user.flags & user_area_flag::kHoverTriggered) != 0);
    return false;
}

// The waiting command runs again once the nested script has ended; the state before it is kept in
// savedata.---, which a save from inside the nested script copies.
void KeyWaitSession::startNested(const std::string& script, bool keepSounds) {
    script::ScriptRecord* frame = m_c.top();
    if (!frame) return;
    frame->nextPosition = frame->currentPosition;
    if (m_c.services.saves) m_c.services.saves->saveBeforeSubMenu(m_c);
    m_c.subMenuOrigin = 0;
    if (script::ScriptRecord* nested = script::pushScript(m_c, script)) nested->subMenuMark = 1;
    m_keepSounds = keepSounds;
}

// The auto button looks as auto mode is now.
void KeyWaitSession::refreshAutoButton() {
    if (m_ids.autoMode < 0 || m_autoLook == bool(m_in.modes.autoMode)) return;
    m_autoLook = m_in.modes.autoMode;
    const AreaDefinition& look = m_in.clickAreas[m_autoLook ? SystemArea::AutoModeExecute : SystemArea::AutoMode];
    if (m_autoButton) {
        m_builder.rebuildPictures(*m_autoButton, look);
        m_selector.updateHighlight();
    } else {
        m_autoButton = m_builder.build(m_ids.autoMode, look);
    }
}

}  // namespace qeli::interaction
