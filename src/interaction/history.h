// The history (backlog): the ring of pages the player read, recorded from the text windows at each
// page feed and by `HistoryRecord`, with the settings its view uses. The interaction subsystem owns
// it; text output and the value commands reach its recording through the services.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "interaction/history_ring.h"
#include "script/services.h"

namespace qeli::interaction {

// What a recording did: whether it added a page, and the layers it marked as recorded (whose marks
// the key wait clears again when it takes its page back out).
struct RecordedPage {
    bool added = false;
    std::vector<int32_t> markedLayers;
};

// How the view is set up by the script (`HistoryWindowSet`, `HistorySoundIconSet`, ...).
struct HistorySettings {
    int32_t windowLayer = -1;  // -1: no history window, pages show in the text windows themselves
    int32_t iconLayer = -1, iconNormalCell = -1, iconFocusedCell = -1;
    int32_t replaySound = -1;
    bool exitToNext = false;
};

class History final : public script::HistoryRecorder {
public:
    void recordTextWindows(script::ScriptContext& context, bool keepVoiceNames) override;
    void reset(script::ScriptContext& context) override;

    // Records the listed layers (those that exist and hold an unrecorded page) as one new page,
    // taking the pending voice names unless `keepVoiceNames`. `transcribe`: the page is handed to
    // `onRecorded` too, which the key wait's page, recorded only for the view, is not.
    RecordedPage record(script::ScriptContext& context, std::span<const int32_t> layers, bool keepVoiceNames,
                        bool transcribe = true);
    // Takes the newest page back out: its voice names are pending again and the layers lose the marks
    // that recording set.
    void takeBack(script::ScriptContext& context, const RecordedPage& recorded);

    HistoryRing ring;
    HistorySettings settings;
    // Every page recorded for good, as it is recorded (`--transcript`).
    std::function<void(const HistoryPage&)> onRecorded;
};

}  // namespace qeli::interaction
