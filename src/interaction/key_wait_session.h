// One key wait's selector: the areas the function mask offers with their ids, the wait loop that
// acts on what the player selects (the reading modes' buttons, the window-erase pause, a sub-menu or
// an area's script started as a nested frame), and the areas' pictures removed afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "interaction/area_builder.h"
#include "interaction/selector.h"
#include "sound/key_wait_voices.h"

namespace qeli::interaction {

class Interaction;
class KeyWaitIcon;

// The ids of one key wait's areas, -1 for those its function mask leaves out.
struct KeyWaitIds {
    int32_t history = -1, erase = -1, skip = -1, autoMode = -1, alreadySkip = -1, keyInSkip = -1, subMenu = -1;
    int32_t firstUser = -1;
};

KeyWaitIds keyWaitIds(int32_t functionMask);

class KeyWaitSession {
public:
    // `untilVoiceEnds` (`KeyVoiceWait`): every turn asks for the voice, in auto mode or not. `icon`: the
    // key-wait icon shown meanwhile, which the history view hides while it is open.
    KeyWaitSession(script::ScriptContext& context, Interaction& interaction, bool untilVoiceEnds, KeyWaitIcon* icon);
    void run();
    // A started script asked to keep the sounds that key input stops.
    bool keepsSounds() const { return m_keepSounds; }

private:
    void build();
    void buildUserAreas();
    void addKeyList(int32_t id, const KeyTable& keys, bool acceptHeld);
    // The next turn's time-out; `autoplay` tells that it is --autoplay's Decide press.
    std::optional<uint32_t> turnLimit(bool& autoplay);
    void applyCancelByClick(int32_t& result, bool& again);
    // True when the wait goes on.
    bool act(int32_t result);
    bool actOnHistory();
    bool actOnAlreadySkip();
    bool actOnSubMenu();
    bool actOnUserArea(int32_t result);
    void startNested(const std::string& script, bool keepSounds);
    void refreshAutoButton();

    script::ScriptContext& m_c;
    Interaction& m_in;
    const int32_t m_mask;
    const KeyWaitIds m_ids;
    Selector m_selector;
    AreaBuilder m_builder;
    HitArea* m_autoButton = nullptr;
    // Which of its two looks the auto button shows: auto mode on or off.
    bool m_autoLook = false;
    std::optional<uint32_t> m_autoWait;
    sound::VoiceWatch m_voice;
    uint32_t m_started = 0;
    bool m_keepSounds = false;
    KeyWaitIcon* m_icon;
};

}  // namespace qeli::interaction
