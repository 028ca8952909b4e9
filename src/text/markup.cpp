/*
 * Recognises the four markup prefixes at a position and measures the element they start. Its
 * length runs through the first ")", or stops before a CR or LF. The number inside is read by
 * leadingNumber, and for ruby the text after the first comma becomes the ruby. charactersLength
 * gives the bytes of the next n characters, a two-byte character counting as one.
 */
#include "text/markup.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "text/shift_jis.h"

namespace qeli::text {

namespace {

constexpr std::array<std::pair<std::string_view, MarkupKind>, 4> kPrefixes{{
    {"@r(", MarkupKind::Ruby},
    {"@m(", MarkupKind::KeepTogether},
    {"@gf(", MarkupKind::GraphicFont},
    {"@of(", MarkupKind::OriginalFont},
}};

// A decimal number after optional spaces, as the original's conversion reads it (no digits: 0).
int32_t leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int64_t value = 0;
    // The value is clamped at INT32_MAX as it grows, so a long run of digits gives 2147483647;
    // "-5" gives -5 and "x" gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

}  // namespace

size_t charactersLength(std::string_view text, size_t at, int32_t count) {
    size_t end = at;
    // Stops at the end of the text; a count of 0 or less gives 0.
    for (int32_t i = 0; i < count && end < text.size(); ++i) end += characterLength(text, end);
    return end - at;
}

Markup readMarkup(std::string_view text, size_t at) {
    Markup markup;
    std::string_view rest = text.substr(at);
    for (const auto& [prefix, kind] : kPrefixes)
        if (rest.starts_with(prefix)) {
            markup.kind = kind;
            rest.remove_prefix(prefix.size());
            markup.length = prefix.size();
            break;
        }
    if (markup.kind == MarkupKind::None) return markup;
    size_t end = rest.find_first_of(")\r\n");
    std::string_view inside = rest.substr(0, end);
    markup.length += inside.size();
    // The ")" is counted only when it is present: "@m(3)" is 5 bytes, while "@m(3" followed by a
    // line break is 4, and the break is not consumed.
    if (end != std::string_view::npos && rest[end] == ')') ++markup.length;
    markup.count = leadingNumber(inside);
    if (markup.kind == MarkupKind::Ruby) {
        // Without a comma there is no ruby text to set.
        size_t comma = inside.find(',');
        // The ruby is a view into the caller's text, so it is valid only while that text is.
        if (comma != std::string_view::npos) markup.ruby = inside.substr(comma + 1);
    }
    return markup;
}

}  // namespace qeli::text
