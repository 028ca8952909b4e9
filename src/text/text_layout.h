// Laying message text out in a text window, one unit at a time: the line-head rule, the page
// break, markup (ruby, keep-together, image-font glyphs), placing a character and moving the
// cursor on with wrapping; the new line and the clearing of a page that `LF` and `PF` share.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/layer.h"
#include "text/fonts.h"
#include "text/text_windows.h"

namespace qeli::text {

// What writing into a layer needs from the engine.
struct TextWriter {
    Fonts& fonts;
    const TextWindows& windows;
    // The layer's page is full: the player turns the page before the next character.
    std::function<void(graphics::Layer&)> turnPage;
};

// Outputs the unit of `text` at `at` into the layer (a character, or a markup element); returns the
// bytes consumed, at least one while `at` is inside the text.
size_t outputUnit(TextWriter& writer, graphics::Layer& layer, std::string_view text, size_t at);

// `GraphicFont`, `OriginalFont`: cell `cell` of an image font as the next character.
void outputImageGlyph(TextWriter& writer, graphics::Layer& layer, ImageFont font, int32_t cell);

// `LF`: a new line, unless the last character already wrapped; the history's line-break marker.
void newLine(Fonts& fonts, graphics::Layer& layer);

// Clearing a page: each layer's cursor goes home, its page-full flag and history mark are cleared
// and its text and line-break markers are gone. The page feeds record the page in the history first.
void clearPage(const std::vector<graphics::Layer*>& layers);

}  // namespace qeli::text
