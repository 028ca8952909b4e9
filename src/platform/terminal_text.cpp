/*
 * Escapes text for a terminal one UTF-8 sequence at a time. utf8SequenceLength decides whether the
 * next bytes form a valid sequence, and escapeForTerminal then copies that sequence, writes a
 * named or hex escape for a control character, or escapes one invalid byte and moves on by one
 * byte.
 */
#include "platform/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace qeli::platform {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, 0 when it is not one.
size_t utf8SequenceLength(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    // Lead byte classes: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx four;
    // continuation bytes and 0xF8 upward give 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, below 0x80,
    // so it is invalid.
    bool valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

std::string escapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        size_t length = utf8SequenceLength(text);
        auto lead = static_cast<uint8_t>(text[0]);
        // An invalid byte is escaped alone, so the valid bytes after it still come through.
        if (length == 0) {
            appendEscape(out, "\\x%02x", lead);
            length = 1;
        } else if (lead == '\n') {
            out += "\\n";
        } else if (lead == '\t') {
            out += "\\t";
        } else if (lead < 0x20 || lead == 0x7F) {
            appendEscape(out, "\\x%02x", lead);
        } else if (length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0) {
            appendEscape(out, "\\u%04x", static_cast<uint8_t>(text[1]));
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace qeli::platform
