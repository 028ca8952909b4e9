// The engine's state gathered into a save's engine state block, and put back from one: each
// subsystem gives its own records; what no subsystem keeps yet is carried from the last load.
#include <algorithm>

#include "app/application.h"
#include "app/save_slots.h"
#include "app/system_commands.h"
#include "graphics/bmp_encoder.h"
#include "graphics/layer_set.h"
#include "interaction/mode_icons.h"
#include "platform/clock.h"

namespace qeli::app {

namespace {

// True when `number` appears anywhere in `numbers`; an empty list holds nothing, so every number
// is unlisted.
bool listed(const std::vector<int32_t>& numbers, int32_t number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

// Starts from the state carried from the last load, so fields that no subsystem fills here keep
// the values that load brought in, and then overwrites each field a subsystem keeps.
EngineState SlotStore::capture() {
    script::ScriptContext& context = m_app.context;
    EngineState s = m_carried;
    s.currentTextWindow = m_app.textWindows.currentWindow();
    s.nameWindow = m_app.textWindows.nameWindow;
    s.flags = context.flags;
    s.strings = context.strings;
    s.sounds = sound::soundRecords(m_app.sound.manager());
    // `s` is a copy of the carried state, so each list is emptied before it is filled, and no
    // record can appear twice.
    s.layers.clear();
    if (graphics::LayerSet* set = m_app.renderer.layers()) {
        // The layers are read under the layer set's lock, so that no layer changes while its
        // record is being taken.
        graphics::LayerLock lock(set->lock());
        for (const auto& layer : set->layers()) s.layers.push_back(layer->saveRecord());
    }
    s.frames.clear();
    for (const auto& frame : context.stack)
        s.frames.push_back(script::frameRecordOf(*frame, !m_app.settings.saveDataWithoutScriptData));
    s.saveEnabled = m_app.interaction.modes.saveEnable != 0;
    s.loadEnabled = m_app.interaction.modes.loadEnable != 0;
    uint32_t now = uint32_t(platform::nowMs());
    // Timers are kept as time left, not as deadlines: a deadline 500 ms ahead is stored as 500,
    // and one already passed as a negative number; apply adds the load's own clock back.
    for (size_t i = 0; i < s.timers.size(); ++i) s.timers[i] = int32_t(context.timers[i] - now);
    s.tteValue = int32_t(context.tteValue);
    s.drawStopped = m_app.renderer.drawStopped();
    s.normalCursor = m_app.settings.normalCursorName;
    s.selectCursor = m_app.settings.selectCursorName;
    s.cdTrack = m_app.sound.cd().stored.track;
    s.cdLoop = m_app.sound.cd().stored.loop != 0;
    const interaction::KeyWaitSettings& keyWait = m_app.interaction.keyWait;
    s.keyWaitIconOn = keyWait.iconOn ? 1 : 0;
    s.keyWaitIconNumber = keyWait.iconCell;
    s.keyWaitFunction = keyWait.functionMask;
    return s;
}

std::vector<uint8_t> SlotStore::thumbnail() {
    // Taken under the renderer's lock, so the frame is not being composed while it is scaled down.
    graphics::LayerLock lock(m_app.renderer.lock());
    return graphics::thumbnailBmp(m_app.renderer.currentFrame(), thumbnailWidth, thumbnailHeight);
}

void SlotStore::restoreLayers(EngineState& state) {
    graphics::LayerSet* set = m_app.renderer.layers();
    // With no layer set, nothing here runs, and that includes the name window and the current text
    // window.
    if (!set) return;
    const files::EngineSettings& settings = m_app.settings;
    graphics::LayerLock lock(set->lock());
    std::vector<int32_t> stored;
    for (const auto& record : state.layers) stored.push_back(record.number);
    std::vector<int32_t> gone;
    // Layers the save does not hold are gathered first and removed afterwards, so the set does not
    // change while its layers are being walked; layers listed in saveDataWithoutGraphicLayer are
    // left alone.
    for (const auto& layer : set->layers())
        if (!listed(stored, layer->number) && !listed(settings.saveDataWithoutGraphicLayer, layer->number))
            gone.push_back(layer->number);
    for (int32_t number : gone) set->remove(number);
    for (const graphics::LayerRecord& record : state.layers) {
        if (listed(settings.saveDataWithoutGraphicLayer, record.number)) continue;
        graphics::Layer* found = set->find(record.number);
        graphics::Layer& layer = found ? *found : set->create(record.number);
        // What the layer shows now stays where the settings keep it from the save.
        graphics::LayerRecord kept = layer.saveRecord();
        graphics::LayerRecord restored = record;
        // For a layer in saveDataWithoutGraphicFile, the picture it shows now is kept and only the
        // rest comes from the save; for example, layer 5 keeps its file names and kind but takes
        // its other fields from the record.
        if (listed(settings.saveDataWithoutGraphicFile, record.number)) {
            restored.name = kept.name;
            restored.alphaName = kept.alphaName;
            restored.kind = kept.kind;
        }
        if (listed(settings.saveDataWithoutGraphicTransmittance, record.number))
            restored.transmittance = kept.transmittance;
        layer.restore(restored);
    }
    m_app.textWindows.nameWindow = state.nameWindow;
    m_app.textWindows.setCurrentWindow(state.currentTextWindow, set->find(state.currentTextWindow) != nullptr);
    // Every layer is marked for redrawing, because any of them may have changed.
    set->invalidateAll();
}

void SlotStore::apply(EngineState& state) {
    script::ScriptContext& context = m_app.context;
    // The old stack is emptied before the saved frames are pushed, so restored frames never sit on
    // top of the frames that ran before the load.
    context.popAll();
    // The big lists are cleared in the carried copy because the subsystems now hold them, and
    // capture reads them again from there.
    m_carried = state;
    // Only what no subsystem keeps is carried; the rest is taken afresh at the next save.
    m_carried.flags = {};
    m_carried.strings = {};
    m_carried.sounds = {};
    m_carried.layers = {};
    m_carried.frames = {};
    context.flags = std::move(state.flags);
    context.strings = std::move(state.strings);
    // Flags and strings are in the context before any frame is restored, so restoreFrame already
    // sees the loaded values.
    restoreLayers(state);
    sound::restoreSounds(m_app.sound.manager(), state.sounds);
    for (const script::FrameRecord& record : state.frames) {
        script::ScriptRecord& frame = context.push();
        // A frame whose script cannot be had ends at once, and its caller goes on.
        if (!script::restoreFrame(context, frame, record)) frame.endNow();
    }
    m_app.interaction.modes.saveEnable = state.saveEnabled ? 1 : 0;
    m_app.interaction.modes.loadEnable = state.loadEnabled ? 1 : 0;
    uint32_t now = uint32_t(platform::nowMs());
    // The inverse of capture: the time left plus the current clock, so that a timer with 500 ms
    // left still has 500 ms left after the load.
    for (size_t i = 0; i < state.timers.size(); ++i) context.timers[i] = uint32_t(state.timers[i]) + now;
    context.tteValue = uint32_t(state.tteValue);
    restoreKeyWait(state);
    restoreCursors(state);
    m_app.sound.cd().resume({state.cdTrack, state.cdLoop ? 1 : 0});
    // Runs after the save and load modes are set, so the mode icons match the loaded state.
    interaction::synchroniseModeIcons(context);
    m_app.renderer.setDrawStopped(state.drawStopped);
    // When drawing is not stopped, the loaded picture is drawn at once, without waiting for the
    // next draw.
    if (!state.drawStopped) m_app.renderer.drawNow();
}

void SlotStore::restoreKeyWait(const EngineState& state) {
    interaction::KeyWaitSettings& keyWait = m_app.interaction.keyWait;
    keyWait.iconOn = state.keyWaitIconOn != 0;
    keyWait.functionMask = state.keyWaitFunction;
    // The icon number and the cursors are in every save; the game's settings say whether a load takes them.
    if (m_app.settings.saveDataIntoKeyWaitIconNumber) keyWait.iconCell = state.keyWaitIconNumber;
}

void SlotStore::restoreCursors(const EngineState& state) {
    files::EngineSettings& settings = m_app.settings;
    // Nothing changes when the setting is off or the save names neither cursor. A name left empty
    // in the save keeps the current one: a save with only a select cursor replaces that cursor and
    // reloads with showNormal false.
    if (!settings.saveDataIntoMouseCursor || (state.normalCursor.empty() && state.selectCursor.empty())) return;
    if (!state.normalCursor.empty()) settings.normalCursorName = state.normalCursor;
    if (!state.selectCursor.empty()) settings.selectCursorName = state.selectCursor;
    reloadCursors(m_app.context, !state.normalCursor.empty());
}

}  // namespace qeli::app
