/*
 * Reports what a save slot holds as JSON, and pulls out its thumbnail as a PNG. slotJson reads the
 * slot container through syncSlotFile, with a callback that reads the engine state stored inside
 * it. It then appends the slot's texts, the thumbnail's size, block sizes, variables, sound, layer
 * and frame records, windows, cursors and timers in a fixed order. Each section ends with a comma
 * and a newline so the next one can follow, and the timers array closes the object.
 * slotThumbnailPng reads the same container with a callback that does nothing, decodes the stored
 * picture and re-encodes it as PNG.
 */
#include "save_slot_info.h"

#include "app/engine_state_block.h"
#include "app/json_writer.h"
#include "graphics/graphic_decoding.h"
#include "graphics/png_encoder.h"
#include "platform/text_encoding.h"
#include "saved/slot_file.h"

namespace qeli::tools {

namespace {

std::string text(std::string_view cp932) { return app::jsonString(platform::cp932ToUtf8(cp932)); }
std::string number(int64_t v) { return std::to_string(v); }

// The callback is how the slot reader reaches the engine state inside the slot; one Serializer
// passes through both.
void read(std::span<const uint8_t> bytes, saved::SlotFile& slot, app::EngineState& state) {
    saved::Serializer in(bytes);
    saved::syncSlotFile(in, slot, [&](saved::Serializer& s) { app::syncEngineState(s, state); });
}

std::string variables(const app::EngineState& state) {
    std::string out = "  \"flags\": {";
    bool first = true;
    for (size_t i = 0; i < state.flags.size(); ++i) {
        // Only non-zero flags are listed, keyed by their index; unset strings below are skipped in
        // the same way.
        if (state.flags[i] == 0) continue;
        out += std::string(first ? "" : ", ") + "\"" + number(int64_t(i)) + "\": " + number(state.flags[i]);
        first = false;
    }
    out += "},\n  \"strings\": {";
    first = true;
    for (size_t i = 0; i < state.strings.size(); ++i) {
        if (!state.strings[i]) continue;
        out += std::string(first ? "" : ", ") + "\"" + number(int64_t(i)) + "\": " + text(*state.strings[i]);
        first = false;
    }
    return out + "},\n";
}

// Each item goes on its own indented line and an empty vector gives "[]"; two items a and b give
// "[\n    a,\n    b\n  ]".
template <typename T, typename F>
std::string array(const std::vector<T>& items, F item) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += std::string(i ? ",\n    " : "\n    ") + item(items[i]);
    return out + (items.empty() ? "]" : "\n  ]");
}

std::string records(const app::EngineState& state) {
    std::string out = "  \"sounds\": " + array(state.sounds, [](const sound::SoundRecord& s) {
        return "{\"number\": " + number(s.number) + ", \"names\": " + text(s.names) + ", \"playing\": " +
               (s.playing ? "true" : "false") + ", \"loop\": " + (s.loop ? "true" : "false") +
               ", \"volume\": " + number(s.volume) + "}";
    });
    out += ",\n  \"layers\": " + array(state.layers, [](const graphics::LayerRecord& l) {
        return "{\"number\": " + number(l.number) + ", \"graphic\": " + text(l.name) + ", \"x\": " + number(l.x) +
               ", \"y\": " + number(l.y) + ", \"visible\": " + (l.visible ? "true" : "false") +
               ", \"sprites\": " + number(int64_t(l.sprites.size())) + "}";
    });
    out += ",\n  \"frames\": " + array(state.frames, [](const script::FrameRecord& f) {
        // Only whether a frame has code is reported, and the temporaries only as a count.
        return "{\"script\": " + text(f.scriptName) + ", \"position\": " + number(f.currentPosition) +
               ", \"next\": " + number(f.nextPosition) + ", \"scriptData\": " + (f.code.empty() ? "false" : "true") +
               ", \"temporaries\": " + number(int64_t(f.temporaries.size())) + "}";
    });
    return out + ",\n";
}

// The byte count is always shown; width and height are 0 when the thumbnail is empty or cannot be
// decoded, so a broken thumbnail still shows its size.
std::string thumbnailJson(const std::vector<uint8_t>& bmp) {
    graphics::Surface picture;
    bool decoded = !bmp.empty() && graphics::loadFromMemory(picture, bmp);
    return "{\"bytes\": " + number(int64_t(bmp.size())) + ", \"width\": " + number(decoded ? picture.width() : 0) +
           ", \"height\": " + number(decoded ? picture.height() : 0) + "}";
}

}  // namespace

std::string slotJson(std::span<const uint8_t> bytes) {
    saved::SlotFile slot;
    app::EngineState state;
    read(bytes, slot, state);
    std::string out = "{\n  \"kind\": \"save slot\",\n";
    out += "  \"comment\": " + text(slot.comment) + ",\n  \"indexText\": " + text(slot.indexText) +
           ",\n  \"title\": " + text(slot.title) + ",\n";
    out += "  \"thumbnail\": " + thumbnailJson(slot.thumbnail) + ",\n";
    out += "  \"historyBytes\": " + number(int64_t(slot.history.size())) +
           ",\n  \"choicePointSaveBytes\": " + number(int64_t(slot.embeddedSave.size())) + ",\n";
    out += variables(state) + records(state);
    out += "  \"currentTextWindow\": " + number(state.currentTextWindow) + ",\n  \"nameWindow\": " +
           number(state.nameWindow) + ",\n  \"voice\": " + text(state.voiceName) + ",\n  \"cursors\": [" +
           text(state.normalCursor) + ", " + text(state.selectCursor) + "],\n  \"timers\": [";
    // The timers go on one comma-separated line, and the closing text ends the whole object.
    for (size_t i = 0; i < state.timers.size(); ++i) out += (i ? ", " : "") + number(state.timers[i]);
    return out + "]\n}\n";
}

std::vector<uint8_t> slotThumbnailPng(std::span<const uint8_t> bytes) {
    saved::SlotFile slot;
    saved::Serializer in(bytes);
    // The callback does nothing, so no engine state is filled in; only the slot's own fields are
    // used, the thumbnail among them.
    saved::syncSlotFile(in, slot, [](saved::Serializer&) {});
    graphics::Surface picture;
    // The empty result is what thumbnail() in the save command reports as "no thumbnail that can
    // be read".
    if (slot.thumbnail.empty() || !graphics::loadFromMemory(picture, slot.thumbnail)) return {};
    return graphics::encodePng(picture);
}

}  // namespace qeli::tools
