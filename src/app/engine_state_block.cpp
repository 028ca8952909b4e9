/*
 * Reads or writes one engine state block with a single routine. The saved::Record decides the
 * direction, so each field is named once, at its header offset, for both. The fixed header fields
 * go first, then the Flag and String tables, the sound, layer and frame lists, and the name
 * strings.
 */
#include "app/engine_state_block.h"

#include "script/script_context.h"

namespace qeli::app {

namespace {

// Far more than any game has; a damaged count cannot make the reader allocate without end.
constexpr size_t kMaxLayers = 4096;
constexpr size_t kMaxFrames = 4096;
constexpr size_t kMaxSounds = 65536;

void syncFixedFields(saved::Record& r, EngineState& s) {
    r.i32(8, s.currentTextWindow);
    r.i32(12, s.cdTrack);
    r.flag(16, s.cdLoop);
    r.flag(52, s.saveEnabled);
    r.flag(56, s.loadEnabled);
    r.i32(68, s.choiceTransition[0]);
    r.i32(72, s.choiceTransition[1]);
    // The four area values sit at offsets 84, 88, 92 and 96, and the weather type follows at 100.
    for (size_t i = 0; i < 4; ++i) r.i32(84 + 4 * i, s.weatherArea[i]);
    r.i32(100, s.weatherType);
    for (size_t i = 0; i < 10; ++i) r.i32(104 + 4 * i, s.weatherLayers[i]);
    r.i32(144, s.weatherInterval);
    r.i32(148, s.weatherCountdown);
    // The seven choice-mode values lie in three places: 1 and 2, then 5 to 7, then 3 and 4.
    size_t modeAt[] = {152, 156, 304, 308, 160, 164, 168};
    for (size_t i = 0; i < 7; ++i) r.i32(modeAt[i], s.choiceMode[i]);
    for (size_t i = 0; i < 5; ++i) r.i32(172 + 4 * i, s.choicePosition[i]);
    r.i32(192, s.choiceFunction);
    r.i32(196, s.mouseChoiceFunction);
    // The sixteen timers fill offsets 200 to 260, ending just before the tte value at 264.
    for (size_t i = 0; i < 16; ++i) r.i32(200 + 4 * i, s.timers[i]);
    r.i32(264, s.tteValue);
    r.flag(288, s.drawStopped);
    r.byte(300, s.keyWaitIconOn);
    r.i32(312, s.keyWaitIconNumber);
    r.flag(332, s.spareFlags[0]);
    r.flag(336, s.spareFlags[1]);
    r.i32(340, s.keyWaitFunction);
    r.i32(344, s.nameWindow);
}

}  // namespace

void syncEngineState(saved::Serializer& serializer, EngineState& s) {
    saved::Record r(serializer, kEngineStateHeaderSize);
    // Offset 4 is the constant 0.
    r.constant(4, 0);
    syncFixedFields(r, s);
    // The Flag table is sized to kFlagCount before the span is taken, so the span covers exactly
    // that many words. On loading, every flag is cleared first.
    s.flags.resize(script::kFlagCount, 0);
    if (!r.saving()) std::fill(s.flags.begin(), s.flags.end(), 0);
    r.words(20, std::span(s.flags), 1);
    s.strings.resize(script::kStringCount);
    r.stringTable(272, s.strings);
    r.list(28, s.sounds, kMaxSounds, sound::syncSoundRecord);
    r.list(36, s.layers, kMaxLayers, graphics::syncLayerRecord);
    r.list(44, s.frames, kMaxFrames, script::syncFrameRecord);
    r.text(292, s.voiceName);
    r.text(316, s.normalCursor);
    r.text(324, s.selectCursor);
    r.text(76, s.weatherGraphic);
}

}  // namespace qeli::app
