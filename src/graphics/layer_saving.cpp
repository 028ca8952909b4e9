// A layer into its save record and back (the record's layout is layer_record.cpp's).
#include <algorithm>

#include "graphics/cell_table.h"
#include "graphics/layer.h"
#include "graphics/layer_set.h"

namespace qeli::graphics {

namespace {

// Copies each sprite field. The caller supplies sourceLayer, the number of the layer whose graphic
// the sprite shows; layerNumberOf gives -1 when that is no layer's graphic.
SpriteRecord spriteRecord(const Sprite& s, int32_t sourceLayer) {
    SpriteRecord r;
    r.type = int32_t(s.type);
    r.visible = s.visible;
    r.x = s.x;
    r.y = s.y;
    r.width = s.width;
    r.height = s.height;
    r.source[0] = s.source.left;
    r.source[1] = s.source.top;
    r.source[2] = s.source.right;
    r.source[3] = s.source.bottom;
    r.countdown = s.countdown;
    r.sourceLayer = sourceLayer;
    r.playMode = s.playMode;
    r.characterCode = s.characterCode;
    std::copy(std::begin(s.textAttributes), std::end(s.textAttributes), r.textAttributes);
    r.character = s.character;
    r.cellIndex = s.cellIndex;
    r.page = s.page;
    r.number = s.number;
    r.numberValid = s.numberValid;
    // A sprite with cells saves its encoded cell table even when it is a glyph. Otherwise a
    // glyph's text gets a trailing zero, which restoring searches for to find the end.
    if (!s.cells.empty()) r.block = encodeCellTable(s.cells);
    else if (isGlyph(s.type) && !s.text.empty()) {
        r.block.assign(s.text.begin(), s.text.end());
        r.block.push_back(0);
    }
    return r;
}

// One saved sprite; nothing for an empty slot.
std::unique_ptr<Sprite> restoredSprite(const SpriteRecord& r, LayerSet& set, Layer& self) {
    auto type = SpriteType(r.type);
    // A record of type None yields no sprite, and the restore loop skips it.
    if (type == SpriteType::None) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->type = type;
    sprite->visible = r.visible;
    sprite->x = r.x;
    sprite->y = r.y;
    sprite->width = r.width;
    sprite->height = r.height;
    sprite->source = {r.source[0], r.source[1], r.source[2], r.source[3]};
    sprite->countdown = r.countdown;
    sprite->playMode = r.playMode;
    sprite->characterCode = r.characterCode;
    std::copy(std::begin(r.textAttributes), std::end(r.textAttributes), sprite->textAttributes);
    sprite->character = r.character;
    sprite->cellIndex = r.cellIndex;
    sprite->page = r.page;
    sprite->number = r.number;
    sprite->numberValid = r.numberValid;
    // Glyph text stops at the first zero, or takes the whole block when there is none. A
    // non-glyph's block is parsed as a cell table.
    if (isGlyph(type)) sprite->text.assign(r.block.begin(), std::find(r.block.begin(), r.block.end(), uint8_t(0)));
    else if (!r.block.empty()) sprite->cells = parseCellTable(r.block).records;
    // Cell sprites are linked again by layer number: to their own layer's graphic, or to another
    // layer's, which is created empty here when it does not exist yet; -1 leaves the source as it
    // is.
    if (type == SpriteType::Cell) {
        if (r.sourceLayer == self.number) sprite->sourceSurface = &self.graphic;
        else if (r.sourceLayer != -1) {
            Layer* layer = set.find(r.sourceLayer);
            sprite->sourceSurface = &(layer ? *layer : set.create(r.sourceLayer)).graphic;
        }
    }
    if (isGlyph(type) && set.glyphs) {
        // A character written without its text is known by its code: a lead byte in the high byte.
        uint16_t code = sprite->characterCode;
        // A code of 0x1234 with no text gives the two bytes 0x12 then 0x34. A nonzero code up to
        // 0xFF gives one byte, and code 0 leaves the text empty.
        if (sprite->text.empty() && code > 0xFF) sprite->text = {char(code >> 8), char(code & 0xFF)};
        else if (sprite->text.empty() && code != 0) sprite->text = std::string(1, char(code));
        set.glyphs->renderGlyph(*sprite);
    }
    return sprite;
}

}  // namespace

LayerRecord Layer::saveRecord() const {
    LayerRecord r;
    r.mirror = m_saveMirror;
    r.number = number;
    r.kind = int32_t(graphic.kind());
    // The text state is text output's live one when it has written here, else the fields last
    // restored, so an untouched layer saves what it was loaded with.
    r.text = text ? text->record() : m_restoredText;
    r.x = truncatedPixel(x);
    r.y = truncatedPixel(y);
    r.visible = visible;
    r.name = m_name;
    r.alphaName = m_alphaName;
    // A fade in progress saves its target: transmittance 300 fading toward 800 saves 800, and the
    // restored layer shows the fade's end.
    r.transmittance = truncatedPixel(transmittanceRate != 0 ? transmittanceTarget : transmittance);
    r.scrollState = scrollState;
    r.scrollVelocityX = scrollVelocityX;
    r.scrollVelocityY = scrollVelocityY;
    r.zoomed = zoomed;
    r.zoomX = zoomX;
    r.zoomY = zoomY;
    r.zoomCentreX = zoomCentreX;
    r.zoomCentreY = zoomCentreY;
    r.zoomScrolling = zoomScrolling;
    r.zoomRateX = zoomRateX;
    r.zoomRateY = zoomRateY;
    r.zoomTargetX = zoomTargetX;
    r.zoomTargetY = zoomTargetY;
    r.angle = angle;
    r.rotationCentreX = rotationCentreX;
    r.rotationCentreY = rotationCentreY;
    r.rotationMode = rotationMode;
    r.rotationRate = rotationRate;
    r.rotationTarget = rotationTarget;
    r.originX = originX;
    r.originY = originY;
    r.waveActive = waveActive;
    r.waveAmplitude = waveAmplitude;
    r.waveHalfWaves = waveHalfWaves;
    r.wavePeriod = wavePeriod;
    r.addColour = addColour;
    r.subtractColour = subtractColour;
    r.sepia = sepia;
    r.monochrome = monochrome;
    r.negative = negative;
    for (const auto& sprite : m_sprites) r.sprites.push_back(spriteRecord(*sprite, m_set.layerNumberOf(sprite->sourceSurface)));
    return r;
}

void Layer::restore(const LayerRecord& r) {
    LayerLock lock(m_set.lock());
    m_saveMirror = r.mirror;
    x = r.x;
    y = r.y;
    visible = r.visible;
    m_restoredText = r.text;
    if (text) text->restore(r.text);
    // The value is clamped to 0-1000 and the fade is stopped. Transparency follows at 0.255 per
    // tenth of a percent, so 500 gives 127 (127.5 truncated) and 1000 gives 255.
    transmittance = transmittanceTarget = std::clamp(r.transmittance, 0, 1000);
    transparency = int32_t(transmittance * 0.255);
    transmittanceRate = 0;
    scrollState = r.scrollState;
    scrollVelocityX = r.scrollVelocityX;
    scrollVelocityY = r.scrollVelocityY;
    zoomed = r.zoomed;
    zoomX = r.zoomX;
    zoomY = r.zoomY;
    zoomCentreX = r.zoomCentreX;
    zoomCentreY = r.zoomCentreY;
    zoomScrolling = r.zoomScrolling;
    zoomRateX = r.zoomRateX;
    zoomRateY = r.zoomRateY;
    zoomTargetX = r.zoomTargetX;
    zoomTargetY = r.zoomTargetY;
    angle = r.angle;
    rotationCentreX = r.rotationCentreX;
    rotationCentreY = r.rotationCentreY;
    rotationMode = r.rotationMode;
    rotationRate = r.rotationRate;
    rotationTarget = r.rotationTarget;
    originX = r.originX;
    originY = r.originY;
    waveActive = r.waveActive;
    waveAmplitude = r.waveAmplitude;
    waveHalfWaves = r.waveHalfWaves;
    wavePeriod = r.wavePeriod;
    // Wave phase, blend time and amplitude rate are not in the record and start again from zero.
    wavePhase = waveBlendTime = waveAmplitudeRate = 0;
    addColour = r.addColour;
    subtractColour = r.subtractColour;
    sepia = r.sepia;
    monochrome = r.monochrome;
    negative = r.negative;
    // The zoomed and rotated copies are dropped rather than reused for the restored attributes.
    zoomedCopy.clear();
    rotatedCopy.clear();

    // The graphic is reloaded through the filters, which start from the file's pixels.
    m_name = r.name;
    m_alphaName = r.alphaName;
    // Forgetting the failed deferred name lets a name that failed earlier be tried again.
    m_failedDeferredName.clear();
    rebuildFilters();
    // This check follows rebuildFilters, which reloads the graphic. The saved kind comes back only
    // for additive or subtractive graphics that have an alpha image, or for the filter layer
    // kinds; any other graphic keeps the kind it was loaded with.
    bool drawnKind = r.kind == int32_t(SurfaceKind::Additive) || r.kind == int32_t(SurfaceKind::Subtractive);
    if ((drawnKind && graphic.hasAlphaImage()) || (r.kind >= kSepiaLayer && r.kind <= kPlainFilterLayer))
        graphic.setKind(SurfaceKind(r.kind));

    // Old sprites go first. addSprite refuses past 999, and a refused sprite is destroyed along
    // with the loop's pointer.
    removeAllSprites();
    for (const SpriteRecord& saved : r.sprites)
        if (auto sprite = restoredSprite(saved, m_set, *this)) addSprite(sprite);
}

}  // namespace qeli::graphics
