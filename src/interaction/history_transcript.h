// `--transcript`: a recorded page as text, UTF-8, for translators, learners and tests. The name
// window's text comes first on a line of its own, then each other window's text; a line-break
// marker starts a new line, while lines the window wrapped by itself run on. Image-font glyphs have
// no text and are left out.
#pragma once

#include <cstdint>
#include <string>

#include "interaction/history_ring.h"

namespace qeli::interaction {

// The page's paragraph: its lines, each ended by a line feed, and an empty line after them.
std::string transcriptOf(const HistoryPage& page, int32_t nameWindow);

}  // namespace qeli::interaction
