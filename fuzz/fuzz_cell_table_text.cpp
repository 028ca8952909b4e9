// Fuzzes the cell-table text that `qeli-tool graphic pack` reads: whatever it accepts must come back
// record for record through the binary table and the text `graphic unpack` writes.
#include <cstdint>
#include <string_view>

#include "cell_table_text.h"
#include "graphics/cell_table.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = tools::parseCellTableText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty()) return 0;
    auto table = graphics::parseCellTable(graphics::encodeCellTable(parsed.records));
    auto again = tools::parseCellTableText(tools::cellTableToText(table));
    if (!again.error.empty() || again.records.size() != parsed.records.size()) __builtin_trap();
    for (size_t i = 0; i < parsed.records.size(); ++i)
        if (again.records[i].words != parsed.records[i].words) __builtin_trap();
    return 0;
}
