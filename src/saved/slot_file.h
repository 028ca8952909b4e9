// The save slot file: its 72-byte header and the blocks it points at (comment, index text, window
// title, thumbnail, engine state, history, embedded choice-point save), and the slot file names.
// The engine state block is described by its assembler above; this file only places it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/result.h"
#include "saved/serializer.h"

namespace qeli::saved {

inline constexpr size_t kSlotHeaderSize = 72;
inline constexpr int32_t kLastSlot = 999;
// The comment and the window title keep at most this many bytes.
inline constexpr size_t kSlotTextLimit = 255;

struct SlotFile {
    std::string comment;
    // Empty when no index text is set; the file then has no index text block.
    std::string indexText;
    std::string title;
    std::vector<uint8_t> thumbnail;  // a whole BMP file
    std::vector<uint8_t> history;
    std::vector<uint8_t> embeddedSave;  // the whole choice-point slot file
};

// Describes a whole slot file; `engineState` describes the engine state block where it goes (on
// loading it is not called when the file has none).
void syncSlotFile(Serializer& serializer, SlotFile& slot, const std::function<void(Serializer&)>& engineState);

// Why the bytes are not a save slot (too short, not our tag), or nothing when they may be read.
std::optional<std::string> slotFileRefusal(std::span<const uint8_t> bytes);

// "savedata.007"; slot 0 is the choice-point save. `folder` is the save folder with its separator.
std::string slotFileName(const std::string& folder, int32_t slot);
// The save made before a mouse choice or a sub-menu script.
std::string sideSaveFileName(const std::string& folder);

// Appends a comment to an existing slot file and points the header at it; refused for bytes that
// are not a slot file.
files::Status appendComment(std::vector<uint8_t>& file, const std::string& comment);
// Appends a thumbnail (a whole BMP file) likewise.
files::Status appendThumbnail(std::vector<uint8_t>& file, std::span<const uint8_t> bmp);

}  // namespace qeli::saved
