// The engine's fonts: the sixteen font slots, the text defaults (effect, shadow and border colours
// and thicknesses, the ruby slot), the two image fonts, measuring text and placing rendered glyph
// sprites into layers. One per engine (app::Application owns it); the game thread renders, the Font
// menu may change the slots' faces from the main thread, so the object guards itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "graphics/glyph_source.h"
#include "graphics/layer.h"
#include "graphics/sprite.h"
#include "graphics/surface.h"
#include "text/face_map.h"
#include "text/font_slot.h"
#include "text/glyph_cache.h"
#include "text/text_colours.h"

namespace qeli::files {
struct EngineSettings;
}
namespace qeli::saved {
struct SystemData;
}

namespace qeli::text {

class GlyphRasteriser;
struct InkImage;

// Effects as stored: 1 plain, 2 smooth, 3 shadow, 4 border, 5 border and shadow.
enum Effect : int32_t { kPlain = 1, kSmooth = 2, kShadow = 3, kBorder = 4, kBorderAndShadow = 5 };

struct TextDefaults {
    int32_t effect = kSmooth;
    int32_t shadowColour = 0;
    int32_t borderColour = 0;
    int32_t shadowThickness = 2;  // S, default.ini's FontShadowThickSize
    int32_t borderThickness = 2;  // B, default.ini's FontBorderThickSize
    int32_t rubySlot = 0;
};

struct TextSize {
    int32_t width = 0, height = 0;
    bool operator==(const TextSize&) const = default;
};

enum class ImageFont { Graphic, Original };

// A glyph sprite keeps what renders it again: `textAttributes` are {slot, text colour, effect,
// shadow colour, border colour} as given (references unresolved), `text` the character or caption,
// `character` an image glyph's cell.
class Fonts : public graphics::GlyphSource {
public:
    // The settings give the shadow and border thicknesses (read when rendering, so default.ini may
    // be read after construction); the system data holds the GlobalFlags colour references read
    // and System.dat's copy of the slots, which every change of a slot updates.
    Fonts(const files::EngineSettings& settings, saved::SystemData& system);
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The player's face overrides (from the command line).
    void setFaceMap(FaceMap map);

    // Slot n; numbers outside 0 to 15 read slot 0, so no number reaches outside the table.
    FontSlot slot(int32_t n) const;
    // Redefines slot n (numbers outside 0 to 15 change nothing); its rendered glyphs are forgotten.
    void setSlot(int32_t n, FontSlot slot);
    // The Font menu's choice: every slot takes this face (Shift-JIS).
    void setFaceOfAllSlots(std::string_view face);

    TextDefaults defaults() const;
    void setDefaultEffect(int32_t effect);
    // Values above 0xFFFFFF (and negative ones) make the default -1.
    void setDefaultShadowColour(int32_t colour);
    void setDefaultBorderColour(int32_t colour);
    void setRubySlot(int32_t n);

    // Takes the slots System.dat held, once it has been read; empty records keep the initial slot.
    void loadStored();

    // The size of a text in a slot, without drawing. Ruby and keep-together markup are left out;
    // with a pitch of 1 or more the width is bytes x pitch / 2 and the height the line advance.
    TextSize measure(int32_t slot, std::string_view shiftJis) const;

    // Creates a visible glyph sprite showing `character` (one or two Shift-JIS bytes, or a whole
    // caption) at (x, y) of the layer, rendered at once. The caller holds the layer lock. Null when
    // the layer already holds as many sprites as it may.
    graphics::Sprite* placeCharacter(graphics::Layer& layer, int32_t slot, const TextColours& colours, int32_t x,
                                     int32_t y, std::string_view character);

    // The ink of a text in a slot's face, `height` pixels a line, regular weight and no effect: what
    // a text box draws, as the system's edit control drew its font.
    InkImage drawPlain(int32_t slot, int32_t height, std::string_view shiftJis);

    // Image fonts: the picture replaces the previous one; glyphs placed before keep their cells.
    void setImageFont(ImageFont font, graphics::Surface&& picture);
    // A visible sprite showing cell `cell` of an image font at (x, y), or null when the font has no
    // such cell (or the layer is full). Its width and height are what the caller advances by.
    // Original-font glyphs keep the colours and are drawn in the text colour.
    graphics::Sprite* placeImageGlyph(graphics::Layer& layer, ImageFont font, int32_t cell,
                                      const TextColours& colours, int32_t x, int32_t y);

    // graphics::GlyphSource
    void renderGlyph(graphics::Sprite& sprite) override;
    uint32_t textColour(int32_t value) const override;

    size_t cachedGlyphs() const;

private:
    struct Resolved;
    Resolved resolve(int32_t slot, const TextColours& colours) const;
    void renderText(graphics::Sprite& sprite);
    bool cutImageGlyph(graphics::Sprite& sprite) const;
    void storeSlots();

    mutable std::mutex m_lock;
    const files::EngineSettings& m_settings;
    saved::SystemData& m_system;
    GlobalFlags m_flags;
    std::unique_ptr<GlyphRasteriser> m_rasteriser;
    std::array<FontSlot, kFontSlotCount> m_slots{};
    std::array<uint32_t, kFontSlotCount> m_slotGeneration{};
    // Slots defined by the game, the player or System.dat; the others are stored empty.
    std::array<bool, kFontSlotCount> m_slotDefined{};
    TextDefaults m_defaults;
    GlyphCache m_cache;
    std::array<graphics::Surface, 2> m_imageFonts;
};

}  // namespace qeli::text
