/*
 * Lists every character code page 932 can encode. It builds one string holding every single-byte
 * code and lead/trail pair, converts it all at once through the shared converter, and decodes the
 * UTF-8 result into code points. Unmapped codes are dropped and duplicates removed.
 */
#include "platform/cp932_characters.h"

#include <algorithm>
#include <string>

#include "platform/text_encoding.h"

namespace qeli::platform {

namespace {

// The code points of well-formed UTF-8 text (which the converter gives).
void appendCodePoints(const std::string& utf8, std::vector<char32_t>& out) {
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The first byte gives the sequence length and the payload mask. For example, 0xC3 gives
        // length 2 and mask 0xFF >> 3 = 0x1F.
        size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0xFF >> (length + 1));
        // The i + k bound stops at a truncated tail rather than reading past the end.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
        out.push_back(code);
        i += length;
    }
}

}  // namespace

std::vector<char32_t> cp932Characters() {
    std::string codes;
    for (int c = 0x20; c < 0x7F; ++c) codes += static_cast<char>(c);
    // These are the single-byte halfwidth katakana.
    for (int c = 0xA1; c <= 0xDF; ++c) codes += static_cast<char>(c);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isCp932LeadByte(static_cast<uint8_t>(lead))) continue;
        // Each lead byte is paired with every trail byte 0x40..0xFC except 0x7F: 188 pairs. Pairs
        // the code page leaves empty are removed after conversion.
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            codes += static_cast<char>(lead);
            codes += static_cast<char>(trail);
        }
    }
    std::vector<char32_t> characters;
    appendCodePoints(cp932ToUtf8(codes), characters);
    // Codes with no character come back as the replacement character.
    std::erase(characters, U'\uFFFD');
    // Distinct codes may decode to the same code point, so sort then unique leaves each character
    // once.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

}  // namespace qeli::platform
