// The history block of a save slot: the ring's pages from the oldest to the newest, each a record
// count, that many 28-byte character records and the voice names with their zero byte (a length of
// 0 when there are none). Reading it rebuilds the ring the way recording would have filled it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/result.h"
#include "interaction/history_ring.h"

namespace qeli::interaction {

inline constexpr size_t kCharacterRecordSize = 28;

// Appends the block to `out`.
void writeHistoryBlock(const HistoryRing& ring, std::vector<uint8_t>& out);
// The ring the block holds: pages added in order, wrapping after the 1000th. A block that ends
// inside a page is refused whole.
files::Result<HistoryRing> readHistoryBlock(std::span<const uint8_t> block);

}  // namespace qeli::interaction
