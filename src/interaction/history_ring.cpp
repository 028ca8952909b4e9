/*
 * Keeps pages in a fixed vector used as a ring. add writes at the write index and wraps it to 0,
 * which marks the ring as wrapped. removeNewest steps the index back by one.
 */
#include "interaction/history_ring.h"

#include <utility>

namespace qeli::interaction {

void HistoryRing::add(HistoryPage page) {
    m_entries[m_write] = std::move(page);
    if (++m_write == kHistoryEntries) {
        m_write = 0;
        m_wrapped = true;
    }
}

HistoryPage HistoryRing::removeNewest() {
    if (empty()) return {};
    // Adding kHistoryEntries before the modulo turns a step back from 0 into 999.
    m_write = (m_write + kHistoryEntries - 1) % kHistoryEntries;
    return std::exchange(m_entries[m_write], {});
}

void HistoryRing::reset() {
    for (HistoryPage& entry : m_entries) entry = {};
    m_write = 0;
    m_wrapped = false;
}

}  // namespace qeli::interaction
