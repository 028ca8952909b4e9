#include "text/text_layout.h"

#include <algorithm>
#include <memory>

#include "graphics/layer_set.h"
#include "text/layer_text.h"
#include "text/markup.h"
#include "text/shift_jis.h"

namespace qeli::text {

namespace {

using graphics::Layer;
using graphics::LayerLock;
using graphics::Sprite;
using graphics::SpriteType;

constexpr std::string_view kFullWidthSpace = "\x81\x40";

// The advance of a full-width character in the layer's slot, the line advance if it has no pitch.
int32_t characterWidth(const FontSlot& slot) { return slot.pitch != 0 ? slot.pitch : slot.lineAdvance; }

// After a character: the last position is where the cursor went; past the rectangle's right edge
// the cursor starts the next line, and the page is full when one more line would not fit.
void advance(LayerText& state, int32_t by, int32_t pitch, int32_t lineAdvance) {
    state.cursorX = wrapped(int64_t{state.cursorX} + by);
    state.markLast();
    if (state.hasRect() && int64_t{state.cursorX} + pitch >= state.rect.right) state.startNextLine(lineAdvance);
}

// A character's advance: the pitch for two bytes, half of it for one, the glyph's width without.
int32_t characterAdvance(const FontSlot& slot, size_t bytes, const Sprite* glyph) {
    if (slot.pitch == 0) return glyph ? glyph->width : 0;
    return bytes == 2 ? slot.pitch : slot.pitch / 2;
}

void placeCharacter(TextWriter& w, Layer& layer, std::string_view character) {
    LayerText& state = textOf(layer);
    const FontSlot slot = w.fonts.slot(state.fontSlot);
    const Sprite* glyph;
    {
        LayerLock lock(layer.owner().lock());
        glyph = w.fonts.placeCharacter(layer, state.fontSlot, state.colours, state.cursorX, state.cursorY, character);
    }
    advance(state, characterAdvance(slot, character.size(), glyph), slot.pitch, slot.lineAdvance);
}

void placeImageGlyph(TextWriter& w, Layer& layer, ImageFont font, int32_t cell) {
    LayerText& state = textOf(layer);
    const FontSlot slot = w.fonts.slot(state.fontSlot);
    int32_t width = 0, height = 0;
    {
        LayerLock lock(layer.owner().lock());
        if (const Sprite* glyph =
                w.fonts.placeImageGlyph(layer, font, cell, state.colours, state.cursorX, state.cursorY)) {
            width = glyph->width;
            height = glyph->height;
        }
    }
    advance(state, std::max(width, slot.pitch), slot.pitch, std::max(height, slot.lineAdvance));
}

// Ruby over the `count` characters just output, centred above them in the ruby slot; the cursor
// and the last position stay where they were.
void placeRuby(TextWriter& w, Layer& layer, int32_t count, std::string_view ruby) {
    LayerText& state = textOf(layer);
    const int32_t rubySlot = w.fonts.defaults().rubySlot;
    const FontSlot slot = w.fonts.slot(rubySlot);
    const TextSize size = w.fonts.measure(rubySlot, ruby);
    const int32_t e = characterWidth(w.fonts.slot(state.fontSlot));
    int32_t x = wrapped(int64_t{state.cursorX} - (int64_t{count} * e / 2 + size.width / 2));
    const int32_t y = wrapped(int64_t{state.cursorY} - size.height);
    LayerLock lock(layer.owner().lock());
    for (size_t at = 0; at < ruby.size();) {
        size_t bytes = characterLength(ruby, at);
        const Sprite* glyph = w.fonts.placeCharacter(layer, rubySlot, state.colours, x, y, ruby.substr(at, bytes));
        x = wrapped(int64_t{x} + characterAdvance(slot, bytes, glyph));
        at += bytes;
    }
}

// Starts a new line now unless the next `count` characters fit on this one.
void keepTogether(TextWriter& w, Layer& layer, std::string_view text, size_t from, int32_t count) {
    LayerText& state = textOf(layer);
    if (!state.hasRect()) return;
    std::string_view next = text.substr(from, charactersLength(text, from, count));
    if (int64_t{state.cursorX} + w.fonts.measure(state.fontSlot, next).width >= state.rect.right)
        newLine(w.fonts, layer);
}

// A markup element at `at`; false when the text there is an ordinary character.
bool outputMarkup(TextWriter& w, Layer& layer, std::string_view text, size_t at, size_t& consumed) {
    const Markup markup = readMarkup(text, at);
    switch (markup.kind) {
    case MarkupKind::None:
        return false;
    case MarkupKind::Ruby:
        placeRuby(w, layer, markup.count, markup.ruby);
        break;
    case MarkupKind::KeepTogether:
        keepTogether(w, layer, text, at + markup.length, markup.count);
        break;
    case MarkupKind::GraphicFont:
        placeImageGlyph(w, layer, ImageFont::Graphic, markup.count);
        break;
    case MarkupKind::OriginalFont:
        placeImageGlyph(w, layer, ImageFont::Original, markup.count);
        break;
    }
    consumed = markup.length;
    return true;
}

bool isTextSprite(const Sprite& sprite) { return graphics::isGlyph(sprite.type) || sprite.type == SpriteType::TextCursor; }

}  // namespace

size_t outputUnit(TextWriter& w, Layer& layer, std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    LayerText& state = textOf(layer);
    const size_t bytes = characterLength(text, at);
    std::string_view character = text.substr(at, bytes);
    // Line-head rule: a closing mark that would start the line after a wrap hangs at the end of
    // the line before, unless the character after it may not start a line either.
    bool hung = false;
    if (state.justWrapped() && w.windows.isLineHead(character) &&
        !w.windows.isLineHead(text.substr(at + bytes, characterLength(text, at + bytes)))) {
        state.cursorX = state.lastX;
        state.cursorY = state.lastY;
        state.pageFull = false;
        hung = true;
    }
    if (state.pageFull) w.turnPage(layer);
    size_t consumed = bytes;
    if (!outputMarkup(w, layer, text, at, consumed)) placeCharacter(w, layer, character);
    if (hung)
        while (text.substr(at + consumed).starts_with(kFullWidthSpace)) consumed += kFullWidthSpace.size();
    return consumed;
}

void outputImageGlyph(TextWriter& w, Layer& layer, ImageFont font, int32_t cell) {
    if (textOf(layer).pageFull) w.turnPage(layer);
    placeImageGlyph(w, layer, font, cell);
}

void newLine(Fonts& fonts, Layer& layer) {
    LayerText& state = textOf(layer);
    if (!state.justWrapped()) {
        state.startNextLine(fonts.slot(state.fontSlot).lineAdvance);
        // A zero-size marker where the line starts: the history breaks its lines there.
        auto marker = std::make_unique<Sprite>();
        marker->type = SpriteType::TextCursor;
        marker->x = state.cursorX;
        marker->y = state.cursorY;
        layer.addSprite(marker);
    }
    state.markLast();
}

void clearPage(const std::vector<Layer*>& layers) {
    for (Layer* layer : layers) {
        LayerText& state = textOf(*layer);
        state.home();
        state.pageFull = false;
        state.recorded = false;
        layer->removeSpritesWhere(isTextSprite);
    }
}

}  // namespace qeli::text
