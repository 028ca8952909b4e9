// The markup of message text: "@r(n,ruby)" ruby over the n characters before it, "@m(n)" keep the
// next n characters on one line, "@gf(n)" and "@of(n)" glyph n of the graphic font and of the
// original font. An element reaches to its first ")"; a line break before it ends it unconsumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qeli::text {

enum class MarkupKind { None, Ruby, KeepTogether, GraphicFont, OriginalFont };

struct Markup {
    MarkupKind kind = MarkupKind::None;
    int32_t count = 0;      // n
    std::string_view ruby;  // the ruby text (Ruby only)
    size_t length = 0;      // bytes the element takes in the text
};

// The markup element starting at `at`; kind None when the text there is not one.
Markup readMarkup(std::string_view text, size_t at);

// Bytes of the next `count` characters from `at` (two-byte characters count as one).
size_t charactersLength(std::string_view text, size_t at, int32_t count);

}  // namespace qeli::text
