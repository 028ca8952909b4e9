// Fuzzes restoring a layer from a save record (offsets, names, sprite records, cell blocks) and
// writing it back. Runs in a scratch folder, since restoring loads the graphics the record names.
#include <cstdint>
#include <filesystem>
#include <span>

#include "fuzz_support.h"
#include "graphics/layer_record.h"
#include "graphics/layer_set.h"

using namespace qeli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::beginInput();
    fuzzing::enterScratchFolderOnce("qeli_fuzz_layer_record");
    // The graphic loader appends a line per missing picture; one input's lines are enough.
    std::filesystem::remove("error.log");
    graphics::LayerSet set(640, 480);
    graphics::Layer& layer = set.create(1);
    saved::Serializer in{std::span<const uint8_t>(data, size)};
    graphics::LayerRecord record;
    if (graphics::syncLayerRecord(in, record)) {
        layer.restore(record);
        graphics::LayerRecord saved = layer.saveRecord();
        std::vector<uint8_t> again;
        saved::Serializer out(again);
        graphics::syncLayerRecord(out, saved);
    }
    set.advance(16);
    return 0;
}
