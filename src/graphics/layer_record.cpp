/*
 * Moves a layer and its sprites between memory and a save slot, with one routine per record that
 * serves both directions. Each call names a field's offset, and the serializer's saving state
 * decides whether the field is written or filled. syncLayerRecord hands the text fields and
 * transforms to their helpers, and hands each sprite to syncSpriteRecord through the list at
 * offset 108. When saving, sprite blocks are appended before that list so their offsets are known;
 * when loading, the record's raw bytes become the mirror.
 */
#include "graphics/layer_record.h"

#include <algorithm>

#include "graphics/sprite.h"

namespace qeli::graphics {

namespace {

constexpr size_t kSpriteRecordSize = 120;

bool syncSpriteRecord(saved::Serializer& serializer, SpriteRecord& s) {
    saved::Record r(serializer, kSpriteRecordSize);
    r.i32(8, s.type);
    r.byteFlag(12, s.visible);
    int32_t* words[] = {&s.x, &s.y, &s.width, &s.height, &s.source[0], &s.source[1], &s.source[2], &s.source[3],
                        &s.countdown, &s.sourceLayer, &s.playMode};
    // The eleven words sit back to back at offsets 16 to 56 and end where the character code
    // starts at 60.
    for (size_t i = 0; i < std::size(words); ++i) r.i32(16 + 4 * i, *words[i]);
    // The code is split into bytes so one path works both ways. Saving writes its low byte at 60
    // and its high byte at 61 (0x1234 gives 0x34, then 0x12), and loading fills both bytes, which
    // the next statement joins again.
    uint8_t code[2] = {uint8_t(s.characterCode), uint8_t(s.characterCode >> 8)};
    r.byte(60, code[0]);
    r.byte(61, code[1]);
    s.characterCode = uint16_t(code[0] | code[1] << 8);
    r.i32(64, s.textAttributes[0]);
    r.i32(68, s.textAttributes[1]);
    r.i32(72, s.character);
    r.i32(76, s.cellIndex);
    r.i32(80, s.page);
    r.i32(92, s.number);
    r.byteFlag(96, s.numberValid);
    // The last three text attributes sit apart from the first two, at 100, 104 and 108.
    for (size_t i = 0; i < 3; ++i) r.i32(100 + 4 * i, s.textAttributes[2 + i]);
    r.placedBlob(112, s.block, s.blockOffset);
    return r.ok();
}

void syncTextFields(saved::Record& r, LayerTextRecord& t) {
    for (size_t i = 0; i < 4; ++i) r.i32(16 + 4 * i, t.layoutWords[i]);
    int32_t* words[] = {&t.fontSlot, &t.colour, &t.cursorX, &t.cursorY, &t.rect.left, &t.rect.top, &t.rect.right,
                        &t.rect.bottom, &t.spareWords[0], &t.spareWords[1], &t.spareWords[2]};
    for (size_t i = 0; i < std::size(words); ++i) r.i32(44 + 4 * i, *words[i]);
    r.byte(120, t.pageFull);
    r.i32(124, t.effect);
    r.i32(128, t.shadowColour);
    r.i32(132, t.borderColour);
    r.byteFlag(276, t.noWait);
}

void syncTransforms(saved::Record& r, LayerRecord& l) {
    r.i32(136, l.scrollState);
    r.constant(140, 0);
    r.f64(144, l.scrollVelocityX);
    r.f64(152, l.scrollVelocityY);
    r.byteFlag(160, l.zoomed);
    r.f64(168, l.zoomX);
    r.f64(176, l.zoomY);
    r.i32(184, l.zoomCentreX);
    r.i32(188, l.zoomCentreY);
    r.byteFlag(192, l.zoomScrolling);
    double* zooms[] = {&l.zoomRateX, &l.zoomRateY, &l.zoomTargetX, &l.zoomTargetY, &l.angle};
    for (size_t i = 0; i < std::size(zooms); ++i) r.f64(200 + 8 * i, *zooms[i]);
    r.i32(240, l.rotationCentreX);
    r.i32(244, l.rotationCentreY);
    r.i32(248, l.rotationMode);
    r.f64(256, l.rotationRate);
    r.i32(264, l.rotationTarget);
    r.i32(268, l.originX);
    r.i32(272, l.originY);
    r.byteFlag(277, l.waveActive);
    r.i32(280, l.waveAmplitude);
    r.i32(284, l.waveHalfWaves);
    r.i32(288, l.wavePeriod);
    r.i32(292, l.addColour);
    r.i32(296, l.subtractColour);
    r.byteFlag(300, l.sepia);
    r.byteFlag(301, l.monochrome);
    r.byteFlag(302, l.negative);
}

}  // namespace

bool syncLayerRecord(saved::Serializer& serializer, LayerRecord& l) {
    saved::Record r(serializer, kLayerRecordSize, 0, l.mirror);
    r.endMark(4);
    r.i32(8, l.number);
    r.i32(12, l.kind);
    syncTextFields(r, l.text);
    r.i32(32, l.x);
    r.i32(36, l.y);
    r.byteFlag(40, l.visible);
    r.text(92, l.name);
    r.text(100, l.alphaName);
    r.i32(116, l.transmittance);
    syncTransforms(r, l);
    // Glyph texts, then cell records, come before the sprite records that point at them.
    if (serializer.saving()) {
        // There are two passes: glyph texts are appended first, then every other non-empty block,
        // which holds cell records. Each sprite keeps the offset its block landed at, so its
        // record, written later in the list, points at it.
        for (bool texts : {true, false})
            for (SpriteRecord& s : l.sprites)
                if (!s.block.empty() && isGlyph(SpriteType(s.type)) == texts)
                    s.blockOffset = uint32_t(serializer.append(s.block));
    }
    r.list(108, l.sprites, kMaxSprites, syncSpriteRecord);
    // On loading, the bytes as read become the layer's mirror, and the next save starts from it.
    if (!serializer.saving()) std::copy(r.bytes().begin(), r.bytes().end(), l.mirror.begin());
    return r.ok();
}

}  // namespace qeli::graphics
