#include "saved/slot_file.h"

#include <cstdio>
#include <cstring>

namespace qeli::saved {

namespace {

// The product word and two blanks, then two zero bytes.
constexpr uint8_t kTag[8] = {'Q', 'e', 'l', 'i', ' ', ' ', 0, 0};

std::string limited(const std::string& text) {
    std::string out = text.substr(0, std::min(text.size(), kSlotTextLimit));
    out.resize(std::strlen(out.c_str()));
    return out;
}

void syncTag(Record& header) {
    for (size_t i = 0; i < sizeof kTag; ++i) {
        uint8_t b = kTag[i];
        header.byte(i, b);
    }
}

}  // namespace

void syncSlotFile(Serializer& serializer, SlotFile& slot, const std::function<void(Serializer&)>& engineState) {
    Record header(serializer, kSlotHeaderSize, 8);
    syncTag(header);
    header.constant(12, 0);
    if (header.saving()) {
        slot.comment = limited(slot.comment);
        slot.title = limited(slot.title);
    }
    header.text(16, slot.comment, true);
    header.text(24, slot.indexText);
    header.text(64, slot.title, true);
    header.blob(48, slot.thumbnail);
    header.nested(32, [&] { engineState(serializer); });
    header.blob(40, slot.history);
    header.blob(56, slot.embeddedSave);
}

std::optional<std::string> slotFileRefusal(std::span<const uint8_t> bytes) {
    // The tag's seventh byte, its first zero, is part of what marks a slot file.
    if (bytes.size() <= kSlotHeaderSize) return "save slot: shorter than its header";
    if (std::memcmp(bytes.data(), kTag, 7) != 0) return "save slot: not a save file (no tag)";
    return std::nullopt;
}

std::string slotFileName(const std::string& folder, int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof name, "savedata.%03d", int(slot));
    return folder + name;
}

std::string sideSaveFileName(const std::string& folder) { return folder + "savedata.---"; }

namespace {

// Re-points one {offset, length} pair of the header at bytes appended to the file.
files::Status appendBlock(std::vector<uint8_t>& file, size_t field, std::span<const uint8_t> block) {
    // Appending checks only the header (72 bytes and the tag), as the engine always has.
    if (file.size() < kSlotHeaderSize || std::memcmp(file.data(), kTag, 7) != 0)
        return files::refuse("save slot: not a save file (no tag)");
    uint32_t offset = uint32_t(file.size()), size = uint32_t(block.size());
    file.insert(file.end(), block.begin(), block.end());
    for (int i = 0; i < 4; ++i) {
        file[field + size_t(i)] = uint8_t(offset >> (8 * i));
        file[field + 4 + size_t(i)] = uint8_t(size >> (8 * i));
    }
    return files::succeeded();
}

}  // namespace

files::Status appendComment(std::vector<uint8_t>& file, const std::string& comment) {
    std::string text = limited(comment);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return appendBlock(file, 16, bytes);
}

files::Status appendThumbnail(std::vector<uint8_t>& file, std::span<const uint8_t> bmp) { return appendBlock(file, 48, bmp); }

}  // namespace qeli::saved
