#include "interaction/history_transcript.h"

#include <algorithm>
#include <vector>

#include "platform/text_encoding.h"

namespace qeli::interaction {

namespace {

constexpr int32_t kGlyph = 3;
constexpr int32_t kLineBreak = 7;

// One window's text in Shift-JIS, its lines separated by line feeds.
std::string windowText(const HistoryPage& page, int32_t window) {
    std::string text;
    for (const CharacterRecord& r : page.characters) {
        if (r.window != window) continue;
        if (r.kind == kLineBreak) text += '\n';
        if (r.kind != kGlyph) continue;
        text += char(r.character[0]);
        if (r.character[1] != 0) text += char(r.character[1]);
    }
    // A page that ends with a new line has no empty last line.
    while (text.ends_with('\n')) text.pop_back();
    return text;
}

}  // namespace

std::string transcriptOf(const HistoryPage& page, int32_t nameWindow) {
    std::vector<int32_t> windows;
    for (const CharacterRecord& r : page.characters)
        if (std::ranges::find(windows, r.window) == windows.end()) windows.push_back(r.window);
    // The speaker first.
    std::stable_partition(windows.begin(), windows.end(), [&](int32_t w) { return w == nameWindow; });
    std::string paragraph;
    for (int32_t window : windows) {
        const std::string text = windowText(page, window);
        if (!text.empty()) paragraph += platform::cp932ToUtf8(text) + '\n';
    }
    return paragraph + '\n';
}

}  // namespace qeli::interaction
