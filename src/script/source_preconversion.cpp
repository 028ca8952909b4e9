#include "script/source_preconversion.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/text_encoding.h"

namespace qeli::script {

bool hasUtf8ByteOrderMark(std::span<const uint8_t> source) {
    return source.size() >= 3 && source[0] == 0xEF && source[1] == 0xBB && source[2] == 0xBF;
}

namespace {

// The length of the UTF-8 character at `at`, or 0 when the bytes there are no well-formed character
// (overlong forms, surrogates and values past U+10FFFF are not).
size_t utf8CharacterLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0; };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    const auto trail = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) { return byte(i) >= low && byte(i) <= high; };
    if (lead >= 0xC2 && lead <= 0xDF) return trail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return trail(1, low, high) && trail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return trail(1, low, high) && trail(2) && trail(3) ? 4 : 0;
    }
    return 0;
}

bool isUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8CharacterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Every byte decodes: a lone byte of the code page, or a lead byte with a trail byte that the code
// page defines (an undefined one decodes to the replacement character).
bool isShiftJis(std::string_view text) { return platform::cp932ToUtf8(text).find("\xEF\xBF\xBD") == std::string::npos; }

size_t lineStartOf(std::string_view text, size_t offset) {
    const size_t newline = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    return newline == std::string_view::npos ? 0 : newline + 1;
}

// Line (from 0) and column (from 1, in characters) of a byte offset of UTF-8 text.
std::pair<int32_t, int32_t> placeInUtf8(std::string_view text, size_t offset) {
    const size_t from = lineStartOf(text, offset);
    const auto line = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
    int32_t column = 1;
    for (size_t at = from; at < offset; ++column) at += std::max<size_t>(utf8CharacterLength(text, at), 1);
    return {line, column};
}

// At most `limit` bytes of UTF-8 text, never ending inside a character.
std::string_view utf8Prefix(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The whole text did not convert, so one of its characters does not: the first such is reported.
void reportUnconvertibleCharacter(std::string_view text, CompilerReporter& reporter) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = std::max<size_t>(utf8CharacterLength(text, at), 1);
        const std::string_view character = text.substr(at, length);
        if (!platform::utf8ToCp932(character)) {
            const auto [line, column] = placeInUtf8(text, at);
            const size_t lineStart = lineStartOf(text, at);
            const std::string_view lineText = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
            char number[16];
            std::snprintf(number, sizeof number, "%12d", line);
            std::string message = std::string("Character Code Error（Shift-JISにない文字があります）\nLine:  [") +
                                  number + "]\nString:[" + std::string(utf8Prefix(lineText, 511)) + "]";
            reporter.report({std::move(message), "'" + std::string(character) + "' has no Shift-JIS form",
                             platform::BoxButtons::Ok, line, column, Severity::Error});
            return;
        }
        at += length;
    }
}

std::optional<std::vector<uint8_t>> fromUtf8(std::string_view text, CompilerReporter& reporter) {
    std::optional<std::string> converted = platform::utf8ToCp932(text);
    if (!converted) {
        reportUnconvertibleCharacter(text, reporter);
        return std::nullopt;
    }
    return std::vector<uint8_t>(converted->begin(), converted->end());
}

// A remark of ours about how the text was read, placed at its first non-ASCII character.
void remark(std::string_view text, Severity severity, std::string summary, CompilerReporter& reporter) {
    const auto first = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
    const auto [line, column] = placeInUtf8(text, static_cast<size_t>(first - text.begin()));
    reporter.report({"", std::move(summary), platform::BoxButtons::Ok, line, column, severity});
}

}  // namespace

std::optional<std::vector<uint8_t>> preconvertScriptSource(std::span<const uint8_t> source,
                                                           CompilerReporter& reporter, SourceReading* reading) {
    const std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
    SourceReading chosen = SourceReading::ShiftJis;
    std::optional<std::vector<uint8_t>> result;
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (hasUtf8ByteOrderMark(source)) {
        chosen = SourceReading::Utf8;
        result = fromUtf8(text.substr(3), reporter);
    } else if (ascii || !isUtf8(text)) {
        result.emplace(source.begin(), source.end());
    } else if (!isShiftJis(text)) {
        chosen = SourceReading::Utf8;
        remark(text, Severity::Note, "read as UTF-8: the text is UTF-8 and not Shift-JIS", reporter);
        result = fromUtf8(text, reporter);
    } else {
        remark(text, Severity::Warning,
               "read as Shift-JIS, though the text is UTF-8 as well: save it with a byte-order mark to have it read as UTF-8",
               reporter);
        result.emplace(source.begin(), source.end());
    }
    if (reading) *reading = chosen;
    return result;
}

}  // namespace qeli::script
