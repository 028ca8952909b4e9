/*
 * Formats compiler messages and maps source offsets to lines and columns. SourceText records each
 * line's start once, so lineOf is a binary search and columnOf walks only that one line, counting
 * a Shift-JIS lead byte and its trail byte as one character. BoxReporter prints every message as a
 * diagnostic line and shows a box only for messages that carry text.
 */
#include "script/compiler_messages.h"

#include <algorithm>
#include <cstdio>

#include "platform/terminal_text.h"
#include "platform/text_encoding.h"

namespace qeli::script {

std::string diagnosticLine(std::string_view file, const CompilerMessage& message) {
    static constexpr const char* kSeverity[] = {"error", "warning", "note"};
    // The line is stored from 0, so 1 is added; the column already counts from 1, and the
    // severity's enum order indexes kSeverity.
    return std::string(file) + ":" + std::to_string(message.line + 1) + ":" + std::to_string(message.column) + ": " +
           kSeverity[static_cast<int>(message.severity)] + ": " + message.summary;
}

platform::BoxAnswer BoxReporter::report(const CompilerMessage& message) {
    std::fprintf(stderr, "%s\n", platform::escapeForTerminal(diagnosticLine(m_file, message)).c_str());
    // A remark with no box text returns Ok without showing anything.
    if (message.text.empty()) return platform::BoxAnswer::Ok;
    return platform::showMessageBox(kCompilerCaption, message.text, message.buttons, platform::BoxIcon::Error);
}

SourceText::SourceText(std::span<const uint8_t> bytes) : m_bytes(bytes) {
    m_lineStarts.push_back(0);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') m_lineStarts.push_back(i + 1);
}

int32_t SourceText::lineOf(size_t offset) const {
    // With starts {0, 5, 9} and offset 5, upper_bound finds 9 at index 2, so the line is 1.
    auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<int32_t>(after - m_lineStarts.begin()) - 1;
}

int32_t SourceText::columnOf(size_t offset) const {
    const int32_t line = lineOf(offset);
    int32_t column = 1;
    // For "ab", then a double-byte character, then "c", the offset of "c" is 4 and its column is
    // 4.
    for (size_t i = m_lineStarts[static_cast<size_t>(line)]; i < offset && i < m_bytes.size(); ++column)
        i += platform::isCp932LeadByte(m_bytes[i]) ? 2 : 1;
    return column;
}

std::string_view SourceText::lineText(int32_t line, size_t limit) const {
    if (line < 0 || static_cast<size_t>(line) >= m_lineStarts.size()) return {};
    size_t start = m_lineStarts[static_cast<size_t>(line)];
    size_t end = start;
    while (end < m_bytes.size() && m_bytes[end] != '\n' && m_bytes[end] != '\r') ++end;
    std::string_view text(reinterpret_cast<const char*>(m_bytes.data()) + start, end - start);
    return cp932Prefix(text, limit);
}

std::string_view cp932Prefix(std::string_view text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        size_t width = platform::isCp932LeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1;
        // With limit 3 and "a", a double-byte pair and "b", the pair ends at 3 and is kept, while
        // "b" would pass the limit; a lead byte with no trail byte left is dropped.
        if (end + width > limit || end + width > text.size()) break;
        end += width;
    }
    return text.substr(0, end);
}

std::string lineMessage(std::string_view head, int32_t line, std::string_view cp932Text) {
    char number[32];
    // The line number is right-aligned in twelve places, as the message boxes show it.
    std::snprintf(number, sizeof number, "%12d", line);
    return std::string(head) + "\nLine:  [" + number + "]\nString:[" + platform::cp932ToUtf8(cp932Text) + "]";
}

std::string symmetryMessage(std::string_view head, int32_t count, int32_t line, std::string_view cp932Text) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  "\nSymmetry Difference Count:[%12d]\nLine:                     [%12d]\nString:                   [",
                  count, line);
    return std::string(head) + numbers + platform::cp932ToUtf8(cp932Text) + "]";
}

std::string wordMessage(std::string_view head, std::string_view cp932Text) {
    return std::string(head) + " \n\nString:[" + platform::cp932ToUtf8(cp932Text) + "]";
}

}  // namespace qeli::script
