// Fuzzes reading a save slot whole: the header and its blocks, the engine state block with its
// String table, sound, layer and frame records, then writing what was read again; and the comment
// the slot menus read from the file alone.
#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

#include "app/engine_state_block.h"
#include "fuzz_support.h"
#include "saved/slot_file.h"
#include "saved/slot_summary.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    fuzzing::enterScratchFolderOnce("qeli-fuzz-save-slot");
    std::ofstream("savedata.001", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    saved::readSlotComment("savedata.001");
    if (saved::slotFileRefusal(bytes)) return 0;
    saved::SlotFile slot;
    app::EngineState state;
    saved::Serializer in(bytes);
    saved::syncSlotFile(in, slot, [&](saved::Serializer& s) { app::syncEngineState(s, state); });
    std::vector<uint8_t> again;
    saved::Serializer out(again);
    saved::syncSlotFile(out, slot, [&](saved::Serializer& s) { app::syncEngineState(s, state); });
    return 0;
}
