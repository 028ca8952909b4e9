// Every character that code page 932 (Shift-JIS with its extensions) can encode: what a game's text
// can hold, and so what a face must carry to draw any box or menu a game shows.
#pragma once

#include <vector>

namespace qeli::platform {

// Unicode code points, sorted, each once.
std::vector<char32_t> cp932Characters();

}  // namespace qeli::platform
