/*
 * Turns recorded character records back into sprites. drawCharacter chooses the font call from the
 * record's kind and applies the look's colour override. drawPageAt stacks a page's windows
 * vertically in one layer, each window's block starting below the lowest sprite of the previous
 * block plus the line margin, and measures the result so the voice icon can be placed.
 * drawPageOnWindows instead puts each character back at its offset inside its own window's text
 * rectangle.
 */
#include "interaction/history_page_drawing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/layer_text.h"

namespace qeli::interaction {

namespace {

// Values of CharacterRecord::kind, which recording takes from the sprite type; records of any
// other kind draw nothing.
constexpr int32_t kGlyph = 3, kFontGlyph = 4, kGraphicFontGlyph = 5;

std::vector<int32_t> windowsOfPage(const HistoryPage& page) {
    std::vector<int32_t> windows;
    for (const CharacterRecord& r : page.characters)
        if (std::ranges::find(windows, r.window) == windows.end()) windows.push_back(r.window);
    return windows;
}

int32_t rightOf(const graphics::Sprite& s) { return text::wrapped(int64_t{s.x} + s.width); }
int32_t bottomOf(const graphics::Sprite& s) { return text::wrapped(int64_t{s.y} + s.height); }

}  // namespace

graphics::Sprite* drawCharacter(text::Fonts& fonts, graphics::Layer& layer, const CharacterRecord& r, int32_t x,
                                int32_t y, const PageLook& look) {
    text::TextColours colours;
    // A look colour of -1 keeps each record's colour; any other value overrides the colour of
    // every character.
    colours.text = look.colour == -1 ? r.colour : look.colour;
    colours.effect = look.effect;
    switch (r.kind) {
    case kGlyph: {
        const char bytes[2] = {char(r.character[0]), char(r.character[1])};
        // A zero second byte marks a single-byte character, so the string passed is one byte long.
        return fonts.placeCharacter(layer, r.fontOrCell, colours, x, y, std::string_view(bytes, r.character[1] ? 2 : 1));
    }
    case kFontGlyph: return fonts.placeImageGlyph(layer, text::ImageFont::Original, r.fontOrCell, colours, x, y);
    // Graphic-font glyphs keep the picture's own colours.
    case kGraphicFontGlyph: return fonts.placeImageGlyph(layer, text::ImageFont::Graphic, r.fontOrCell, colours, x, y);
    default: return nullptr;
    }
}

DrawnPage drawPageAt(text::Fonts& fonts, graphics::Layer& layer, const HistoryPage& page, int32_t left, int32_t top,
                     const PageLook& look) {
    DrawnPage drawn;
    int32_t blockTop = top;
    bool firstLine = true;
    for (int32_t window : windowsOfPage(page)) {
        int32_t blockBottom = blockTop;
        // The y of the window's first drawn sprite; in the first window that draws anything,
        // sprites on that y make up the first line.
        std::optional<int32_t> lineY;
        for (const CharacterRecord& r : page.characters) {
            if (r.window != window) continue;
            graphics::Sprite* s = drawCharacter(fonts, layer, r, text::wrapped(int64_t{left} + r.x),
                                                text::wrapped(int64_t{blockTop} + r.y), look);
            if (!s) continue;
            drawn.sprites.push_back(s);
            blockBottom = std::max(blockBottom, bottomOf(*s));
            // Overwritten on each sprite, so it ends as the right edge of the last character drawn
            // in the last window.
            drawn.lastRight = rightOf(*s) - left;
            if (!lineY) lineY = s->y;
            if (firstLine && s->y == *lineY) drawn.firstLineRight = std::max(drawn.firstLineRight, rightOf(*s) - left);
        }
        // A window that draws nothing leaves firstLine set, so the next window supplies the first
        // line.
        if (lineY) firstLine = false;
        // For example, a block bottom of 140 with a line margin of 8 starts the next window's
        // block at 148.
        blockTop = text::wrapped(int64_t{blockBottom} + look.lineMargin);
    }
    // The margin between windows is not added after the last one.
    drawn.textBottom = blockTop - look.lineMargin - top;
    drawn.height = drawn.textBottom + look.rowsMargin;
    return drawn;
}

std::vector<graphics::Sprite*> drawPageOnWindows(text::Fonts& fonts, graphics::LayerSet& set, const HistoryPage& page,
                                                 const PageLook& look) {
    std::vector<graphics::Sprite*> sprites;
    for (const CharacterRecord& r : page.characters) {
        graphics::Layer* layer = set.find(r.window);
        // Characters from windows whose layer no longer exists are dropped.
        if (!layer) continue;
        const graphics::Rect& rect = text::textOf(*layer).rect;
        graphics::Sprite* s = drawCharacter(fonts, *layer, r, text::wrapped(int64_t{rect.left} + r.x),
                                            text::wrapped(int64_t{rect.top} + r.y), look);
        if (!s) continue;
        sprites.push_back(s);
        // Every layer that receives a drawn character is made visible, even if it was hidden
        // before.
        layer->setVisible(true);
    }
    return sprites;
}

}  // namespace qeli::interaction
