/*
 * Keeps the sixteen slots, the text defaults and the two image-font pictures behind one mutex, and
 * turns glyph sprites into pictures. A text sprite's slot and colours are resolved into a
 * GlyphKey, and a cached image is used when one matches. Otherwise the rasteriser draws the ink at
 * the effect's scale and glyphImage builds the picture, which is cached and then copied into the
 * sprite. Image-font sprites instead cut their cell's rectangle from a stored picture. setSlot and
 * setFaceOfAllSlots bump the changed slots' generations, so older cached images stop matching, and
 * then copy the slots to System.dat; m_lock and the system data's lock are never held together.
 */
#include "text/fonts.h"

#include <algorithm>
#include <utility>

#include "files/engine_settings.h"
#include "saved/system_data.h"
#include "text/glyph_image.h"
#include "text/glyph_rasteriser.h"
#include "text/shift_jis.h"

namespace qeli::text {

namespace {

bool isSlotNumber(int32_t n) { return n >= 0 && n < kFontSlotCount; }

// Heights and widths beyond this are drawn at it: half the height of a small screen is more than any
// text needs, and a glyph the size of the screen would take seconds to draw.
constexpr int32_t kMaxFontPixels = 256;

// The default text colour that -1 stands for: white, the colour a text window starts with.
constexpr uint32_t kDefaultTextColour = 0xFFFFFF;

// Values from 0 to 0xFFFFFF are kept as given; anything else, such as -5 or 0x1000000, becomes
// kDefaultColour.
int32_t defaultOrColour(int32_t colour) { return colour >= 0 && colour <= 0xFFFFFF ? colour : kDefaultColour; }

TextColours coloursOf(const graphics::Sprite& sprite) {
    const auto& a = sprite.textAttributes;
    return {a[1], a[2], a[3], a[4]};
}

void setColours(graphics::Sprite& sprite, int32_t slot, const TextColours& colours) {
    sprite.textAttributes[0] = slot;
    sprite.textAttributes[1] = colours.text;
    sprite.textAttributes[2] = colours.effect;
    sprite.textAttributes[3] = colours.shadow;
    sprite.textAttributes[4] = colours.border;
}

// The sprite gets its own copy of the image, so the cache may drop the original. An image without
// pixels leaves the sprite empty, with zero size and no source.
void showImage(graphics::Sprite& sprite, const graphics::Surface& image) {
    if (!image.hasPixels()) {
        sprite.ownSurface.reset();
        sprite.sourceSurface = nullptr;
        sprite.width = sprite.height = 0;
        sprite.source = {};
        return;
    }
    sprite.ownSurface = std::make_unique<graphics::Surface>(image);
    sprite.sourceSurface = sprite.ownSurface.get();
    sprite.width = image.width();
    sprite.height = image.height();
    sprite.source = {0, 0, image.width(), image.height()};
}

// A rectangle of a picture as a picture of its own, with its alpha image and kind.
graphics::Surface copyOf(const graphics::Surface& from, const graphics::Rect& r) {
    graphics::Surface image;
    int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (!image.create(w, h) || (from.hasAlphaImage() && !image.createAlphaImage())) return {};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            image.setPixel(x, y, from.pixel(r.left + x, r.top + y));
            if (from.hasAlphaImage()) image.setAlphaPixel(x, y, from.alphaPixel(r.left + x, r.top + y));
        }
    }
    image.setKind(from.kind());
    return image;
}

}  // namespace

struct Fonts::Resolved {
    FontSlot slot;
    uint32_t generation = 0;
    int32_t effect = kSmooth;
    GlyphColours colours;
    Thickness thickness;
};

Fonts::Fonts(const files::EngineSettings& settings, saved::SystemData& system)
    : m_settings(settings),
      m_system(system),
      m_flags(system.globalFlags),
      m_rasteriser(std::make_unique<GlyphRasteriser>()) {}

Fonts::~Fonts() = default;

// The cache is cleared because the same slot and generation may now map to a different installed
// face.
void Fonts::setFaceMap(FaceMap map) {
    std::lock_guard guard(m_lock);
    m_rasteriser->setFaceMap(std::move(map));
    m_cache.clear();
}

FontSlot Fonts::slot(int32_t n) const {
    std::lock_guard guard(m_lock);
    return m_slots[size_t(isSlotNumber(n) ? n : 0)];
}

// The face is cut to 31 bytes so that the System.dat copy holds it whole. storeSlots runs after
// the lock is released because it takes m_lock itself, and std::mutex is not recursive.
void Fonts::setSlot(int32_t n, FontSlot slot) {
    if (!isSlotNumber(n)) return;
    if (slot.face.size() > kMaxFaceNameBytes) slot.face.resize(kMaxFaceNameBytes);
    {
        std::lock_guard guard(m_lock);
        m_slots[size_t(n)] = std::move(slot);
        m_slotDefined[size_t(n)] = true;
        ++m_slotGeneration[size_t(n)];
    }
    storeSlots();
}

// Every slot is marked defined, so all sixteen are written to System.dat, including those the game
// never set.
void Fonts::setFaceOfAllSlots(std::string_view face) {
    {
        std::lock_guard guard(m_lock);
        for (size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i].face = std::string(face.substr(0, kMaxFaceNameBytes));
            m_slotDefined[i] = true;
            ++m_slotGeneration[i];
        }
    }
    storeSlots();
}

// The two thicknesses are read from the settings on each call, replacing whatever m_defaults holds
// in those fields.
TextDefaults Fonts::defaults() const {
    std::lock_guard guard(m_lock);
    TextDefaults d = m_defaults;
    d.shadowThickness = m_settings.fontShadowThickSize;
    d.borderThickness = m_settings.fontBorderThickSize;
    return d;
}

void Fonts::setDefaultEffect(int32_t effect) {
    std::lock_guard guard(m_lock);
    m_defaults.effect = effect;
}

void Fonts::setDefaultShadowColour(int32_t colour) {
    std::lock_guard guard(m_lock);
    m_defaults.shadowColour = defaultOrColour(colour);
}

void Fonts::setDefaultBorderColour(int32_t colour) {
    std::lock_guard guard(m_lock);
    m_defaults.borderColour = defaultOrColour(colour);
}

void Fonts::setRubySlot(int32_t n) {
    std::lock_guard guard(m_lock);
    m_defaults.rubySlot = n;
}

// System.dat's slots are copied under its lock first and applied under m_lock afterwards, so the
// two locks are never held at once.
void Fonts::loadStored() {
    std::array<saved::StoredFontSlot, kFontSlotCount> stored;
    {
        std::lock_guard systemGuard(m_system.lock);
        stored = m_system.fontSlots;
    }
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // A record whose height reads 0 counts as empty, like the empty records storeSlots writes
        // for undefined slots, and leaves the slot unchanged.
        if (stored[i].height() == 0) continue;
        m_slots[i] = slotFromStored(stored[i]);
        m_slotDefined[i] = true;
        ++m_slotGeneration[i];
    }
}

// System.dat's lock is taken alone, after the fonts' own.
void Fonts::storeSlots() {
    std::array<saved::StoredFontSlot, kFontSlotCount> stored;
    {
        std::lock_guard guard(m_lock);
        for (size_t i = 0; i < m_slots.size(); ++i)
            stored[i] = m_slotDefined[i] ? storedSlot(m_slots[i]) : saved::StoredFontSlot{};
    }
    std::lock_guard systemGuard(m_system.lock);
    m_system.fontSlots = stored;
}

TextSize Fonts::measure(int32_t slotNumber, std::string_view shiftJis) const {
    FontSlot s = slot(slotNumber);
    std::string text = withoutLayoutMarkup(shiftJis);
    // With a pitch set, the width needs no drawing: 10 bytes at pitch 24 give 10 x 24 / 2 = 120,
    // and the height is the line advance. The product is taken in 64 bits.
    if (s.pitch >= 1) return {int32_t(int64_t(text.size()) * s.pitch / 2), s.lineAdvance};
    std::lock_guard guard(m_lock);
    auto limited = [](int32_t size) { return std::clamp(size, -kMaxFontPixels, kMaxFontPixels); };
    // Otherwise the rasteriser measures the text under m_lock. Height and width are clamped to
    // plus or minus 256, as in rendering, but are not supersampled.
    InkImage extent = m_rasteriser->measure({s.face, limited(s.height), limited(s.width), s.weight}, toCodePoints(text));
    return {extent.width, extent.height};
}

// This reads m_slots, m_slotGeneration and m_defaults without locking, so the caller must hold
// m_lock.
Fonts::Resolved Fonts::resolve(int32_t slotNumber, const TextColours& colours) const {
    size_t n = size_t(isSlotNumber(slotNumber) ? slotNumber : 0);
    Resolved r;
    r.slot = m_slots[n];
    r.generation = m_slotGeneration[n];
    // An effect below 1, such as 0, falls back to the default effect. A shadow or border equal to
    // kDefaultColour takes the default colour.
    r.effect = colours.effect >= 1 ? colours.effect : m_defaults.effect;
    int32_t shadow = colours.shadow == kDefaultColour ? m_defaults.shadowColour : colours.shadow;
    int32_t border = colours.border == kDefaultColour ? m_defaults.borderColour : colours.border;
    // A default that is itself -1 is drawn black, the colour both defaults start with.
    r.colours = {resolveColour(colours.text, m_flags, kDefaultTextColour), resolveColour(shadow, m_flags, 0),
                 resolveColour(border, m_flags, 0)};
    r.thickness = {m_settings.fontShadowThickSize, m_settings.fontBorderThickSize};
    return r;
}

void Fonts::renderText(graphics::Sprite& sprite) {
    std::lock_guard guard(m_lock);
    int32_t slotNumber = sprite.textAttributes[0];
    Resolved r = resolve(slotNumber, coloursOf(sprite));
    // The key uses the same slot-0 fallback as resolve and carries the resolved colours and
    // effect. Sprites that ask differently but resolve alike therefore share one image.
    GlyphKey key{isSlotNumber(slotNumber) ? slotNumber : 0, r.generation, sprite.text,
                 r.colours.text, r.colours.shadow, r.colours.border, r.effect};
    const graphics::Surface* image = m_cache.find(key);
    if (!image) {
        // Effects 2 to 5 draw at four times the size, so height -24 is drawn at -96, and
        // glyphImage reduces each 4 x 4 block to one pixel. Sizes are clamped before scaling, so
        // 300 becomes 256 and then 1024.
        int32_t factor = scaleFactorOf(r.effect);
        auto scaled = [&](int32_t size) { return std::clamp(size, -kMaxFontPixels, kMaxFontPixels) * factor; };
        FontRequest font{r.slot.face, scaled(r.slot.height), scaled(r.slot.width), r.slot.weight};
        InkImage ink = m_rasteriser->draw(font, toCodePoints(sprite.text));
        // showImage copies from the returned reference at once, before any later insert could
        // clear the cache.
        image = &m_cache.insert(key, glyphImage(ink, r.effect, r.colours, r.thickness));
    }
    showImage(sprite, *image);
}

graphics::Sprite* Fonts::placeCharacter(graphics::Layer& layer, int32_t slotNumber, const TextColours& colours,
                                        int32_t x, int32_t y, std::string_view character) {
    auto sprite = std::make_unique<graphics::Sprite>();
    sprite->type = graphics::SpriteType::Glyph;
    sprite->x = x;
    sprite->y = y;
    sprite->text = std::string(character);
    uint16_t code = 0;
    // The first two bytes are packed high byte first: bytes 0x88 0x9F give 0x889F, a single byte
    // 0x41 gives 0x0041, and any bytes past the second are ignored.
    for (size_t i = 0; i < std::min<size_t>(character.size(), 2); ++i) code = uint16_t(code << 8 | uint8_t(character[i]));
    sprite->characterCode = code;
    setColours(*sprite, slotNumber, colours);
    renderText(*sprite);
    sprite->visible = true;
    graphics::Sprite* placed = sprite.get();
    return layer.addSprite(sprite) ? placed : nullptr;
}

InkImage Fonts::drawPlain(int32_t slotNumber, int32_t height, std::string_view shiftJis) {
    std::lock_guard guard(m_lock);
    // Only the slot's face is used. A height of 300 is clamped to 256 and requested as -256, with
    // width 0 and weight 400.
    const FontSlot& slot = m_slots[size_t(isSlotNumber(slotNumber) ? slotNumber : 0)];
    // The box's height is the character height, which the system's sign convention makes negative.
    FontRequest font{slot.face, -std::clamp(height, 1, kMaxFontPixels), 0, 400};
    return m_rasteriser->draw(font, toCodePoints(shiftJis));
}

void Fonts::setImageFont(ImageFont font, graphics::Surface&& picture) {
    std::lock_guard guard(m_lock);
    m_imageFonts[font == ImageFont::Graphic ? 0 : 1] = std::move(picture);
}

bool Fonts::cutImageGlyph(graphics::Sprite& sprite) const {
    const graphics::Surface& font = m_imageFonts[sprite.type == graphics::SpriteType::GraphicFontGlyph ? 0 : 1];
    const auto& records = font.cellTable().records;
    int32_t cell = sprite.character;
    // Cells out of range, such as -1 or one past the cell table, and a picture without pixels all
    // yield false. The caller holds m_lock.
    if (cell < 0 || size_t(cell) >= records.size() || !font.hasPixels()) return false;
    const graphics::CellRecord& record = records[size_t(cell)];
    const auto& w = record.words;
    // The words are left, top, width and height. Their sums are clamped to the int32 range before
    // the rectangle is cut to the picture, so words {10, 0, 24, 24} on a 100 x 50 picture give
    // {10, 0, 34, 24}.
    auto end = [](int32_t at, int32_t size) { return int32_t(std::clamp<int64_t>(int64_t{at} + size, INT32_MIN, INT32_MAX)); };
    graphics::Rect inside = graphics::intersect({w[0], w[1], end(w[0], w[2]), end(w[1], w[3])},
                                                {0, 0, font.width(), font.height()});
    // Separator records, records of any type other than 0, and rectangles wholly outside the
    // picture give no glyph.
    if (record.isSeparator() || record.type() != 0 || graphics::isEmpty(inside)) return false;
    graphics::Surface image = copyOf(font, inside);
    showImage(sprite, image);
    return true;
}

graphics::Sprite* Fonts::placeImageGlyph(graphics::Layer& layer, ImageFont font, int32_t cell,
                                         const TextColours& colours, int32_t x, int32_t y) {
    auto sprite = std::make_unique<graphics::Sprite>();
    sprite->type = font == ImageFont::Graphic ? graphics::SpriteType::GraphicFontGlyph : graphics::SpriteType::FontGlyph;
    sprite->x = x;
    sprite->y = y;
    sprite->character = cell;
    setColours(*sprite, 0, colours);
    {
        std::lock_guard guard(m_lock);
        // On failure, the sprite is freed when the function returns and nothing is added to the
        // layer.
        if (!cutImageGlyph(*sprite)) return nullptr;
    }
    sprite->visible = true;
    graphics::Sprite* placed = sprite.get();
    return layer.addSprite(sprite) ? placed : nullptr;
}

void Fonts::renderGlyph(graphics::Sprite& sprite) {
    if (sprite.type == graphics::SpriteType::Glyph) return renderText(sprite);
    std::lock_guard guard(m_lock);
    // A glyph whose cell no longer cuts, for example after its picture was replaced, is shown
    // empty rather than keeping its old image.
    if (!cutImageGlyph(sprite)) showImage(sprite, {});
}

uint32_t Fonts::textColour(int32_t value) const { return resolveColour(value, m_flags, kDefaultTextColour); }

size_t Fonts::cachedGlyphs() const {
    std::lock_guard guard(m_lock);
    return m_cache.size();
}

}  // namespace qeli::text
