/*
 * Turns the text of an input script into a platform::InputScript. parseInputScript cuts the text
 * at each newline and hands every line to one LineReader. The reader strips a comment and the
 * blanks, then reads either an `answer` line, appended to the answers, or a timed event. A timed
 * event's kind is looked up in kKinds and its arguments are checked for that kind before it is
 * appended to the events. The reader keeps the last time across lines, so times may never go
 * backwards. The first failing line ends the parse: the reader stores its reason in the caller's
 * error, and the loop adds its line number.
 */
#include "app/input_script.h"

#include <charconv>
#include <vector>

#include "platform/text_encoding.h"

namespace qeli::app {

namespace {

using platform::InputEvent;
using platform::InputKind;

// A `#` that starts the line or follows a blank starts a comment.
std::string_view withoutComment(std::string_view line) {
    // Only a `#` at the start or after a space or tab counts: in "12 key 13 #enter" the comment is
    // cut off, but in "a#b" the `#` stays as text.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// A carriage return counts as blank, so the '\r' that a CRLF line keeps after splitting on '\n' is
// trimmed away.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    // Afterwards `rest` starts at the next word or is empty, which is how callers detect trailing
    // text; an empty `rest` yields an empty word, which number() refuses.
    rest = trimmed(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = trimmed(rest.substr(end));
    return word;
}

// A decimal number, or hexadecimal with 0x, within [low, high].
std::optional<int64_t> number(std::string_view word, int64_t low, int64_t high) {
    int base = 10;
    // "0x1B" is read in base 16 as 27; a bare "0x" is too short to lose its prefix and then fails
    // as a decimal at the 'x'.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word must be consumed, so "12ab" fails because parsing stops at 'a'.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

struct Kind {
    std::string_view name;
    InputKind kind;
};

constexpr Kind kKinds[] = {
    {"key", InputKind::Key},         {"down", InputKind::Down},          {"up", InputKind::Up},
    {"click", InputKind::Click},     {"rclick", InputKind::RightClick},  {"mclick", InputKind::MiddleClick},
    {"move", InputKind::Move},       {"wheel", InputKind::Wheel},        {"shot", InputKind::Shot},
    {"text", InputKind::Text},
};

// A picture name becomes NAME.png in the screenshot folder: no folders, nothing hidden, no controls.
bool isPictureName(std::string_view name) {
    // Refuses "", ".hidden", ".." and "a/b".
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

// One reader serves a whole file, since m_lastTime carries the ordering check from line to line.
class LineReader {
public:
    explicit LineReader(InputScriptError& error) : m_error(error) {}
    bool read(std::string_view line, platform::InputScript& script);

private:
    // Always false, so every check can end with `return fail(...)`.
    bool fail(std::string reason) {
        m_error.reason = std::move(reason);
        return false;
    }
    bool arguments(InputEvent& event, std::string_view rest);
    bool point(InputEvent& event, std::string_view& rest);

    InputScriptError& m_error;
    // Starting at 0 lets the first line use any time from 0 up.
    uint64_t m_lastTime = 0;
};

bool LineReader::point(InputEvent& event, std::string_view& rest) {
    auto x = number(nextWord(rest), -32768, 32767);
    auto y = number(nextWord(rest), -32768, 32767);
    if (!x || !y) return fail("needs a point X Y of the game screen");
    event.x = static_cast<int>(*x);
    event.y = static_cast<int>(*y);
    return true;
}

bool LineReader::arguments(InputEvent& event, std::string_view rest) {
    switch (event.kind) {
    case InputKind::Key:
    case InputKind::Down:
    case InputKind::Up: {
        // 0 and 255 are refused; codes 1 to 254 pass.
        auto code = number(nextWord(rest), 1, 254);
        if (!code) return fail("needs a virtual-key code from 1 to 254");
        event.virtualKey = static_cast<int>(*code);
        break;
    }
    case InputKind::Click:
    case InputKind::RightClick:
    case InputKind::MiddleClick:
    case InputKind::Move:
        if (!point(event, rest)) return false;
        break;
    case InputKind::Wheel: {
        // The notches times 120 travel in 16 bits.
        auto notches = number(nextWord(rest), -273, 273);
        // 273 × 120 = 32760 still fits in a signed 16-bit value, while 274 × 120 = 32880 would
        // not; zero is refused as well.
        if (!notches || *notches == 0) return fail("needs a number of notches from -273 to 273, not 0");
        event.notches = static_cast<int>(*notches);
        break;
    }
    case InputKind::Shot:
        // Only the first word is taken; any further words fail the trailing check below.
        event.text = std::string(nextWord(rest));
        if (!isPictureName(event.text)) return fail("needs a picture name without folders");
        break;
    case InputKind::Text:
        // The text is the rest of the line, inner blanks included, so this case returns early and
        // skips the trailing check. A " #" inside the text has already been cut off as a comment.
        event.text = std::string(rest);
        if (event.text.empty()) return fail("needs the text to type");
        // The conversion only proves that the text can be spelled in Shift-JIS; the stored text
        // stays UTF-8.
        if (!platform::utf8ToCp932(event.text)) return fail("the text has a character without a Shift-JIS spelling");
        return true;
    }
    if (!rest.empty()) return fail("unexpected '" + std::string(rest) + "' at the end");
    return true;
}

bool LineReader::read(std::string_view line, platform::InputScript& script) {
    // Blank and comment-only lines are accepted and add nothing.
    std::string_view rest = trimmed(withoutComment(line));
    if (rest.empty()) return true;
    std::string_view first = nextWord(rest);
    // Answer lines carry no time and leave m_lastTime untouched.
    if (first == "answer") {
        auto answer = platform::parseAnswerName(nextWord(rest));
        if (!answer) return fail("answer needs OK, CANCEL, YES, NO, RETRY, ABORT or IGNORE");
        if (!rest.empty()) return fail("unexpected '" + std::string(rest) + "' at the end");
        script.answers.push_back(*answer);
        return true;
    }
    auto time = number(first, 0, int64_t{1} << 53);
    if (!time) return fail("a line starts with a time in milliseconds, or is an answer");
    // Equal times pass: lines at 100 and then 100 are accepted, but 90 after 100 fails.
    if (static_cast<uint64_t>(*time) < m_lastTime) return fail("time " + std::string(first) + " is before the line above");
    m_lastTime = static_cast<uint64_t>(*time);
    std::string_view name = nextWord(rest);
    for (const Kind& kind : kKinds) {
        if (name != kind.name) continue;
        InputEvent event;
        event.timeMs = m_lastTime;
        event.kind = kind.kind;
        if (!arguments(event, rest)) return false;
        script.events.push_back(std::move(event));
        return true;
    }
    return fail("unknown event '" + std::string(name) + "'");
}

}  // namespace

std::optional<platform::InputScript> parseInputScript(std::string_view text, InputScriptError& error) {
    platform::InputScript script;
    LineReader reader(error);
    for (size_t number = 1; !text.empty(); ++number) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!reader.read(line, script)) {
            error.line = number;
            return std::nullopt;
        }
    }
    return script;
}

}  // namespace qeli::app
