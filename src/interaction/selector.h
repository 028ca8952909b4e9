// The hit-area selector: every wait for the player (key waits, choices, the window-erase pause, the
// history view) fills one with areas and blocks the game thread until one is selected, the wait is
// cancelled or a time-out passes. While it waits it is a hook of the game window: the window hands
// it each message on the main thread, and the selector queues it for the waiting game thread, which
// moves the focus, swaps the areas' pictures and plays their sounds (the main thread never takes the
// layer lock). Lookups: selector_lookup.h; highlight: selector_highlight.cpp; keys: selector_keys.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "interaction/hit_area.h"
#include "interaction/key_table.h"
#include "script/services.h"
#include "script/window_message_hook.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

// The wait statuses of a selector's wait.
inline constexpr uint32_t kWaitSignalled = 0;
inline constexpr uint32_t kWaitTimedOut = 258;
// Navigation modes: grid along the neighbour links, anything else list order.
inline constexpr int32_t kGridNavigation = 2;

class Selector final : public script::classWindowMessageHook {
public:
    explicit Selector(script::ScriptContext& context);
    ~Selector() override;
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    // A new Rectangle area with an empty rectangle, after every area whose id is not greater.
    HitArea& addArea(int32_t id);
    void setRectangle(HitArea& area, const AreaRect& rect);
    void setButton(HitArea& area, int32_t button);
    // The first 16 codes, zeros left out.
    void setKeyList(HitArea& area, std::span<const int32_t> keys, bool acceptHeld);
    // Codes in the order they are pressed; zeros at the end are left out.
    void setKeySequence(HitArea& area, std::span<const int32_t> pressOrder);
    void setMessage(HitArea& area, uint32_t code);

    // Game thread: the selected area's id, else the focus's, else -1. No time-out waits for ever.
    // `waitStatus` tells a time-out from a selection, `cancelled` an interruption.
    int32_t wait(std::optional<uint32_t> timeoutMs);
    // Frees every area.
    void release();

    // Main thread, while a wait runs.
    intptr_t messageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    const std::vector<std::unique_ptr<HitArea>>& areas() const { return m_areas; }
    HitArea* focus() const { return m_focus; }
    HitArea* selection() const { return m_selection; }
    // Moves the focus and brings the pictures up to date.
    void setFocus(HitArea* area);
    void clearFocusAndSelection();
    // The pictures and sounds of every area brought in line with the focus.
    void updateHighlight();
    uint32_t waitStatus() const { return m_waitStatus; }
    bool cancelled() const { return m_cancelled; }
    // The input that made the selection.
    uint32_t lastMessage() const { return m_lastMessage; }
    uintptr_t lastWParam() const { return m_lastWParam; }
    intptr_t lastLParam() const { return m_lastLParam; }

    int32_t navigationMode = 0;
    bool clearFocusOnLeave = false;
    // No focus sound for the focus a wait finds as it starts.
    bool quietInitialFocus = false;
    bool tabGroups = false;
    // When set, these replace the system's Decide keys.
    bool ownDecideKeysSet = false;
    KeyTable ownDecideKeys;
    KeyTable previousKeys{38, 37, 104, 100};
    KeyTable nextKeys{40, 39, 98, 102};

private:
    // A message as the main thread received it, with its point on the game screen.
    struct Queued {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        std::optional<script::GamePoint> point;  // mouse messages
    };

    bool startWait();
    void blockUntilSelected(std::optional<uint32_t> timeoutMs);
    int32_t result() const;
    // Game thread: the queued messages in order, until one selects or cancels.
    bool drainQueue();
    void handle(const Queued& q);
    void cancel();
    // Each returns the area the input selects, if any.
    HitArea* onKeyDown(const Queued& q);
    HitArea* onMouseMove();
    HitArea* onLeftButton(const Queued& q);
    HitArea* moveFocusByKey(uintptr_t key, bool repeat);
    HitArea* tabGroupTarget() const;
    HitArea* gridTarget(uintptr_t key) const;
    HitArea* listTarget(uintptr_t key, bool& selectNow) const;
    bool isDecideKey(uintptr_t key) const;
    bool buttonHeld(int32_t button) const;
    void hoverUpdate(script::GamePoint at);
    void hoverUpdateAfterInput();
    void restartFocusedImage();
    void playOneShot(int32_t sound);
    void select(const Queued& q);
    void showCursorFor(const HitArea* area);

    script::ScriptContext& m_c;
    std::vector<std::unique_ptr<HitArea>> m_areas;
    HitArea* m_focus = nullptr;
    HitArea* m_selection = nullptr;
    uint32_t m_waitStatus = kWaitSignalled;
    bool m_cancelled = false;
    bool m_starting = false;
    uint32_t m_lastMessage = 0;
    uintptr_t m_lastWParam = 0;
    intptr_t m_lastLParam = 0;
    // The last 16 key-downs that were not auto-repeats, most recent first.
    std::array<int32_t, kKeySequenceLength> m_keyHistory{};
    // No position yet until the first mouse message.
    std::optional<script::GamePoint> m_lastMouse;
    script::GamePoint m_cursor;
    // Set by a selection or a cancellation: the wait is over.
    bool m_signalled = false;

    std::mutex m_queueMutex;
    std::deque<Queued> m_queue;
};

}  // namespace qeli::interaction
