/*
 * Records pages of text-window characters into the history ring and takes them back out. Recording
 * collects the listed layers under the layer lock. Only when that collection holds text does it
 * append the characters together with the voice names gathered so far, which are taken from the
 * sound manager under its guard or copied when they must stay pending. Taking back removes the
 * newest page, makes its voice names pending again and clears the recorded marks on the layers the
 * recording marked, so the same text can be recorded once more.
 */
#include "interaction/history.h"

#include <utility>

#include "graphics/command_support.h"
#include "interaction/history_recording.h"
#include "script/script_context.h"
#include "sound/sound_manager.h"
#include "text/layer_text.h"
#include "text/text_windows.h"

namespace qeli::interaction {

namespace {

// The voice names collected for the page: taken, or copied when they stay pending.
std::string voiceNamesFor(script::ScriptContext& c, bool keep) {
    if (!c.services.sound) return {};
    sound::SoundManager& manager = *c.services.sound;
    auto lock = manager.guard();
    // std::exchange leaves pendingNames empty, so the next page starts its own collection; keep
    // copies the names instead and leaves them in place.
    return keep ? manager.voices.pendingNames : std::exchange(manager.voices.pendingNames, {});
}

}  // namespace

void History::recordTextWindows(script::ScriptContext& c, bool keepVoiceNames) {
    if (c.services.textWindows) record(c, c.services.textWindows->group(), keepVoiceNames);
}

void History::reset(script::ScriptContext& c) {
    ring.reset();
    if (!c.services.sound) return;
    auto lock = c.services.sound->guard();
    // Clearing the ring also drops voice names not yet attached to a page, so they cannot end up
    // on a page recorded after the reset.
    c.services.sound->voices.pendingNames.clear();
    c.services.sound->voices.keyWaitPassed = false;
}

RecordedPage History::record(script::ScriptContext& c, std::span<const int32_t> layers, bool keepVoiceNames,
                             bool transcribe) {
    graphics::LayerSet* set = graphics::layersOf(c);
    if (!set) return {};
    CollectedPage collected;
    {
        graphics::LayerLock lock(set->lock());
        collected = collectPage(*set, layers);
    }
    RecordedPage recorded{collected.hasText, std::move(collected.markedLayers)};
    // A collection of only text cursors adds no page, but its layers still come back marked in
    // markedLayers.
    if (!recorded.added) return recorded;
    ring.add({std::move(collected.characters), voiceNamesFor(c, keepVoiceNames)});
    // The page just added is the newest one, at index pageCount() - 1.
    if (transcribe && onRecorded) onRecorded(ring.page(ring.pageCount() - 1));
    return recorded;
}

void History::takeBack(script::ScriptContext& c, const RecordedPage& recorded) {
    if (recorded.added) {
        HistoryPage page = ring.removeNewest();
        if (c.services.sound) {
            auto lock = c.services.sound->guard();
            // The pending names are replaced by the page's names, not merged with them.
            c.services.sound->voices.pendingNames = std::move(page.voiceNames);
        }
    }
    graphics::LayerSet* set = graphics::layersOf(c);
    if (!set) return;
    graphics::LayerLock lock(set->lock());
    // Layers deleted since the recording are skipped because find returns null for them.
    for (int32_t number : recorded.markedLayers)
        if (graphics::Layer* layer = set->find(number)) text::textOf(*layer).recorded = false;
}

}  // namespace qeli::interaction
