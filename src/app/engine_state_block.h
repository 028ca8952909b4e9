// The engine state block of a save slot: a 348-byte header and the sub-blocks it points at (Flag
// table, String table, sound, layer and frame records, voice and cursor names). Each subsystem
// describes its own records; this file puts them together in the slot's order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/layer_record.h"
#include "saved/serializer.h"
#include "script/frame_record.h"
#include "sound/sound_records.h"

namespace qeli::app {

inline constexpr size_t kEngineStateHeaderSize = 348;

struct EngineState {
    int32_t currentTextWindow = 10;
    int32_t nameWindow = 0;
    int32_t cdTrack = 0;
    bool cdLoop = false;
    std::vector<int32_t> flags;
    std::vector<std::optional<std::string>> strings;
    std::vector<sound::SoundRecord> sounds;
    std::vector<graphics::LayerRecord> layers;
    std::vector<script::FrameRecord> frames;
    bool saveEnabled = false, loadEnabled = false;
    std::array<int32_t, 2> choiceTransition{2, -1};
    std::string weatherGraphic;
    std::array<int32_t, 4> weatherArea{};
    int32_t weatherType = 0;
    std::array<int32_t, 10> weatherLayers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t weatherInterval = 0, weatherCountdown = 0;
    std::array<int32_t, 7> choiceMode{};
    std::array<int32_t, 5> choicePosition{};
    int32_t choiceFunction = 0, mouseChoiceFunction = 0, keyWaitFunction = 0;
    // Each timer's start time minus the clock at saving.
    std::array<int32_t, 16> timers{};
    int32_t tteValue = 0;
    bool drawStopped = false;
    std::string voiceName;
    uint8_t keyWaitIconOn = 0;
    int32_t keyWaitIconNumber = 0;
    std::string normalCursor, selectCursor;
    std::array<bool, 2> spareFlags{};
};

// Writes or reads the block where the serializer stands.
void syncEngineState(saved::Serializer& serializer, EngineState& state);

}  // namespace qeli::app
