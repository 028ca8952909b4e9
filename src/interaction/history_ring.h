// The history's ring of pages: the last pages of text the player read, each the character records
// of its text windows and the names of the voices played for it. One per engine, game thread only.
// The view that shows them and the recording from the text windows live beside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qeli::interaction {

inline constexpr size_t kHistoryEntries = 1000;

// One character of a recorded page, as a text window's sprite held it. Kinds are the sprite types:
// 3 rendered glyph, 4 and 5 image-font glyphs, 7 line-break marker.
struct CharacterRecord {
    int32_t window = 0;  // the text window's layer number
    int32_t kind = 0;
    int32_t x = 0, y = 0;  // relative to the top-left corner of the window's text rectangle
    // Kind 3: the character's Shift-JIS bytes, lead byte first; a single byte is followed by 0.
    std::array<uint8_t, 2> character{};
    int32_t fontOrCell = 0;  // kind 3: the font slot; kinds 4 and 5: the image font's cell
    int32_t colour = 0;      // kinds 3 and 4: the text colour as the window gave it
    bool operator==(const CharacterRecord&) const = default;
};

struct HistoryPage {
    std::vector<CharacterRecord> characters;
    std::string voiceNames;  // TAB-separated; empty: the page has no voice
    bool operator==(const HistoryPage&) const = default;
};

// 1000 entries; the write index is the next entry to fill. Once the ring has wrapped, the entry at
// the write index is the next to be overwritten and no longer counts, so at most 999 pages show.
class HistoryRing {
public:
    HistoryRing() : m_entries(kHistoryEntries) {}

    // Stores the page at the write index, replacing what was there, and moves on.
    void add(HistoryPage page);
    // Takes the newest page out again (the key wait's page recorded only for the view).
    HistoryPage removeNewest();
    void reset();

    size_t writeIndex() const { return m_write; }
    size_t oldestIndex() const { return m_wrapped ? (m_write + 1) % kHistoryEntries : 0; }
    bool empty() const { return m_write == oldestIndex(); }
    // Pages in order: 0 is the oldest, pageCount() - 1 the newest.
    size_t pageCount() const { return (m_write + kHistoryEntries - oldestIndex()) % kHistoryEntries; }
    const HistoryPage& page(size_t index) const { return m_entries[(oldestIndex() + index) % kHistoryEntries]; }

private:
    std::vector<HistoryPage> m_entries;
    size_t m_write = 0;
    bool m_wrapped = false;
};

}  // namespace qeli::interaction
