/*
 * Gathers the characters shown on the listed text-window layers into character records for a
 * history page. A page is collected only when some listed layer that is not yet marked as recorded
 * holds a glyph or text cursor. In that case each listed layer that is not yet marked has its
 * recordable sprites turned into records, with positions relative to its text rectangle, and is
 * then marked. Later calls skip a marked layer until its mark is cleared.
 */
#include "interaction/history_recording.h"

#include <algorithm>

#include "text/layer_text.h"

namespace qeli::interaction {

namespace {

using graphics::Sprite;
using graphics::SpriteType;

bool isPageSprite(const Sprite& s) { return graphics::isGlyph(s.type) || s.type == SpriteType::TextCursor; }

// Hidden glyphs and glyphs of empty text are not part of what the player read.
bool isRecorded(const Sprite& s) {
    if (s.type == SpriteType::TextCursor) return true;
    if (!graphics::isGlyph(s.type) || !s.visible) return false;
    // Glyph types other than plain Glyph are kept whenever they are visible; a plain Glyph also
    // needs a non-zero first byte.
    return s.type != SpriteType::Glyph || (!s.text.empty() && s.text[0] != 0);
}

CharacterRecord recordOf(const Sprite& s, int32_t window, const graphics::Rect& rect) {
    CharacterRecord r;
    r.window = window;
    r.kind = int32_t(s.type);
    // Positions are stored as offsets from the text rectangle, so drawing can add back either the
    // rectangle or a page corner.
    r.x = text::wrapped(int64_t{s.x} - rect.left);
    r.y = text::wrapped(int64_t{s.y} - rect.top);
    r.colour = s.textAttributes[1];
    // Plain glyphs store their bytes and take the font from textAttributes[0]; other glyph kinds
    // and cursors store the sprite's character value instead.
    if (s.type == SpriteType::Glyph) {
        r.character[0] = uint8_t(s.text[0]);
        if (s.text.size() > 1) r.character[1] = uint8_t(s.text[1]);
        r.fontOrCell = s.textAttributes[0];
    } else {
        r.fontOrCell = s.character;
    }
    return r;
}

}  // namespace

CollectedPage collectPage(graphics::LayerSet& set, std::span<const int32_t> layers) {
    CollectedPage page;
    const bool any = std::ranges::any_of(layers, [&](int32_t number) {
        graphics::Layer* layer = set.find(number);
        return layer && !text::textOf(*layer).recorded && std::ranges::any_of(layer->sprites(), [](const auto& s) {
                   return isPageSprite(*s);
               });
    });
    // With nothing new to show, the page comes back empty and no layer is marked.
    if (!any) return page;
    for (int32_t number : layers) {
        graphics::Layer* layer = set.find(number);
        if (!layer) continue;
        text::LayerText& state = text::textOf(*layer);
        // A layer listed twice is recorded once.
        if (state.recorded) continue;
        for (const auto& sprite : layer->sprites()) {
            if (!isRecorded(*sprite)) continue;
            page.characters.push_back(recordOf(*sprite, number, state.rect));
            // A page of only text cursors leaves hasText false, so History::record adds no page
            // for it.
            page.hasText = page.hasText || sprite->type != SpriteType::TextCursor;
        }
        // The layer is marked even when none of its sprites passed isRecorded, because the check
        // above covered all the listed layers together.
        state.recorded = true;
        page.markedLayers.push_back(number);
    }
    return page;
}

}  // namespace qeli::interaction
