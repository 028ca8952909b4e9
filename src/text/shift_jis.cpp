/*
 * Measures Shift-JIS characters by their lead byte, and converts text to code points through the
 * platform's CP932-to-UTF-8 conversion and a small UTF-8 decoder. The whole text is converted
 * first; only when that yields a replacement mark is it converted again one character at a time.
 * withoutLayoutMarkup strips ruby and keep-together elements.
 */
#include "text/shift_jis.h"

#include <cstdint>

#include "platform/text_encoding.h"

namespace qeli::text {

namespace {

// One UTF-8 sequence at `at` (as iconv writes it, so well formed); advances `at`.
char32_t decodeUtf8(const std::string& utf8, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
    uint8_t first = byte(at);
    // The first byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three, else
    // four.
    int extra = first < 0x80 ? 0 : first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    // Keeps the first byte's payload bits: "é", C3 A9, gives 0x03 << 6 | 0x29 = 0xE9.
    char32_t value = extra == 0 ? first : first & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < utf8.size(); ++i) value = value << 6 | (byte(at + i) & 0x3F);
    // A sequence cut short by the end still advances past it, so the loop in decodeAll ends.
    at += size_t(extra) + 1;
    return value;
}

}  // namespace

size_t characterLength(std::string_view text, size_t at) {
    // A lead byte in the last position counts as one byte.
    bool pair = platform::isCp932LeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size();
    return pair ? 2 : 1;
}

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

std::u32string decodeAll(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) out += decodeUtf8(utf8, at);
    return out;
}

}  // namespace

std::u32string toCodePoints(std::string_view shiftJis) {
    std::u32string whole = decodeAll(platform::cp932ToUtf8(shiftJis));
    // When nothing failed, the whole-text conversion stands.
    if (whole.find(kReplacement) == whole.npos) return whole;
    // A pair without a Unicode form is one unknown character, not a mark and a stray trail byte.
    std::u32string out;
    for (size_t at = 0; at < shiftJis.size();) {
        size_t length = characterLength(shiftJis, at);
        std::u32string one = decodeAll(platform::cp932ToUtf8(shiftJis.substr(at, length)));
        out += one.find(kReplacement) == one.npos ? one : std::u32string(1, kReplacement);
        at += length;
    }
    return out;
}

std::string withoutLayoutMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        std::string_view rest = text.substr(at);
        if (rest.starts_with("@r(") || rest.starts_with("@m(")) {
            size_t close = rest.find(')');
            // Unlike readMarkup, only ")" ends an element, not a line break; with no ")" the rest
            // of the text is dropped.
            at = close == rest.npos ? text.size() : at + close + 1;
            continue;
        }
        size_t length = characterLength(text, at);
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace qeli::text
