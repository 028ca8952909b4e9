/*
 * Tracks the current text window, the window group and the two-byte characters barred from
 * starting a line.
 */
#include "text/text_windows.h"

#include <algorithm>

#include "platform/text_encoding.h"

namespace qeli::text {

void TextWindows::startRun() {
    m_current = m_lastFound = kDefaultTextWindow;
    // The default window joins only when absent and the group has room.
    if (std::find(m_group.begin(), m_group.end(), kDefaultTextWindow) == m_group.end() &&
        m_group.size() < kWindowGroupSize)
        m_group.push_back(kDefaultTextWindow);
}

graphics::Layer* TextWindows::currentLayer(graphics::LayerSet& set) const {
    if (graphics::Layer* layer = set.find(m_current)) return layer;
    // A current number with no layer falls back to the last window that was found.
    return set.find(m_lastFound);
}

void TextWindows::setCurrentWindow(int32_t number, bool found) {
    m_current = number;
    if (found) m_lastFound = number;
}

void TextWindows::setGroup(std::vector<int32_t> layers) {
    if (layers.size() > kWindowGroupSize) layers.resize(kWindowGroupSize);
    m_group = std::move(layers);
}

bool TextWindows::isLineHead(std::string_view character) const {
    if (character.size() != 2) return false;
    for (size_t i = 0; i + 1 < m_lineHead.size();) {
        // Single-byte characters in the list are stepped over, so two-byte pairs stay aligned.
        if (!platform::isCp932LeadByte(uint8_t(m_lineHead[i]))) {
            ++i;
            continue;
        }
        if (m_lineHead.compare(i, 2, character) == 0) return true;
        i += 2;
    }
    return false;
}

}  // namespace qeli::text
