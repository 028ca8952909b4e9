// Fuzzes the minigame's note chart reader: any bytes give a chart whose lanes stay within their
// limit and whose texts are no longer than the input.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "minigame/chart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto chart = qeli::minigame::parseChart(std::span<const uint8_t>(data, size));
    for (const auto& lane : chart.lanes)
        if (lane.size() > qeli::minigame::kMaxNotesPerLane) std::abort();
    if (chart.soundFile.size() > size) std::abort();
    return 0;
}
