// Shift-JIS (code page 932, with the NEC and IBM extensions and half-width katakana) as the
// glyph renderer needs it: characters as units, and the Unicode code points a face is asked for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qeli::text {

// The length of the character at `at`: 2 for a lead byte followed by another byte, else 1.
size_t characterLength(std::string_view text, size_t at);

// The code points of a text; a character without a Unicode form becomes U+FFFD.
std::u32string toCodePoints(std::string_view shiftJis);

// The text without its ruby ("@r(...)") and keep-together ("@m(...)") markup, each removed through
// its closing parenthesis (or to the end when none follows).
std::string withoutLayoutMarkup(std::string_view shiftJis);

}  // namespace qeli::text
