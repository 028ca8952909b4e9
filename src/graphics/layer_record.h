// The layer record of a save slot: 304 bytes, then the graphic and alpha names, glyph texts, cell
// records and one 120-byte record per sprite. Offsets in the records are offsets in the whole file.
// The 304 bytes as last read are kept in the layer and written under the fields again, so bytes
// this version does not interpret survive a round trip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/layer_text_state.h"
#include "saved/serializer.h"

namespace qeli::graphics {

inline constexpr size_t kLayerRecordSize = 304;
inline constexpr int32_t kMaxSprites = 999;

struct SpriteRecord {
    int32_t type = 0;
    bool visible = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t source[4] = {0, 0, 0, 0};
    int32_t countdown = 0;
    int32_t sourceLayer = -1;  // whose surface the sprite shows
    int32_t playMode = 0;
    uint16_t characterCode = 0;
    int32_t textAttributes[5] = {0, 0, 0, 0, 0};
    int32_t character = 0, cellIndex = 0, page = 0, number = 0;
    bool numberValid = false;
    // A glyph's text with its zero, or the cell records (32 bytes each), written before the records.
    std::vector<uint8_t> block;
    uint32_t blockOffset = 0;
};

struct LayerRecord {
    std::array<uint8_t, kLayerRecordSize> mirror{};
    int32_t number = 0;
    int32_t kind = 0;
    LayerTextRecord text;
    int32_t x = 0, y = 0;
    bool visible = false;
    std::string name, alphaName;
    int32_t transmittance = 0;
    int32_t scrollState = 0;
    double scrollVelocityX = 0, scrollVelocityY = 0;
    bool zoomed = false;
    double zoomX = 1, zoomY = 1;
    int32_t zoomCentreX = 0, zoomCentreY = 0;
    bool zoomScrolling = false;
    double zoomRateX = 0, zoomRateY = 0, zoomTargetX = 1, zoomTargetY = 1, angle = 0;
    int32_t rotationCentreX = 0, rotationCentreY = 0, rotationMode = 0;
    double rotationRate = 0;
    int32_t rotationTarget = 0, originX = 0, originY = 0;
    bool waveActive = false;
    int32_t waveAmplitude = 0, waveHalfWaves = 0, wavePeriod = 0;
    int32_t addColour = -1, subtractColour = -1;
    bool sepia = false, monochrome = false, negative = false;
    std::vector<SpriteRecord> sprites;
};

// One layer record where the serializer stands; false when its 304 bytes were not whole.
bool syncLayerRecord(saved::Serializer& serializer, LayerRecord& record);

}  // namespace qeli::graphics
