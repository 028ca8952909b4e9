// Fuzzes reading the history block of a save slot, and writing back what was read, which must read
// again as the same pages.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "interaction/history_block.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files::Result<interaction::HistoryRing> ring = interaction::readHistoryBlock(std::span<const uint8_t>(data, size));
    if (!ring) return 0;
    std::vector<uint8_t> again;
    interaction::writeHistoryBlock(*ring, again);
    files::Result<interaction::HistoryRing> reread = interaction::readHistoryBlock(again);
    if (!reread || reread->pageCount() != ring->pageCount()) std::abort();
    for (size_t i = 0; i < ring->pageCount(); ++i)
        if (!(reread->page(i) == ring->page(i))) std::abort();
    return 0;
}
