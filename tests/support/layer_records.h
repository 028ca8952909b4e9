// A layer's save record written to or read from a byte buffer on its own, as a save slot holds it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_record.h"

namespace qeli::testing {

inline void saveLayer(const graphics::Layer& layer, std::vector<uint8_t>& file) {
    graphics::LayerRecord record = layer.saveRecord();
    saved::Serializer out(file);
    graphics::syncLayerRecord(out, record);
}

// False when the record at `offset` is not whole.
inline bool restoreLayer(graphics::Layer& layer, std::span<const uint8_t> file, size_t offset) {
    saved::Serializer in(file);
    in.seek(offset);
    graphics::LayerRecord record;
    if (!graphics::syncLayerRecord(in, record)) return false;
    layer.restore(record);
    return true;
}

}  // namespace qeli::testing
