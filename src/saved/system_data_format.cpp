/*
 * Lays out System.dat: a header of 32-bit little-endian fields at fixed offsets, then the
 * GlobalFlag block, the GlobalString bytes, their table, the font block and the protagonist's
 * name, each found through an {offset, size} pair in the header. encodeSystemData appends the
 * blocks in that order and fills the header as it goes. systemDataDamage checks that each present
 * block lies after the header and inside the file, and that the blocks end exactly where the file
 * does. decodeSystemData reads leniently: blocks are clamped to the file and header fields past
 * the stored header size read as 0.
 */
#include "saved/system_data_format.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "files/byte_reader.h"
#include "saved/preferences.h"
#include "saved/system_data.h"

namespace qeli::saved {

namespace {

// 10,000 flags of 4 bytes each: 40,000 bytes.
constexpr size_t kVariableBlockSize = kGlobalFlagCount * 4;
// One {offset, length} pair of 8 bytes per GlobalString: 80,000 bytes.
constexpr size_t kStringTableSize = kGlobalStringCount * 8;
// A font record: the 60-byte description, pitch at 60, line advance at 64, and 8 zero bytes.
constexpr int32_t kFontRecordSize = 76;
// The older font layout: ten bare 60-byte descriptions (600 bytes) with no record-size word.
constexpr size_t kOldFontBlockSize = 600;
constexpr int kOldFontSlots = 10;

// Header fields by offset.
enum : size_t {
    HeaderSizeAt = 16,
    VariablesAt = 24, VariablesSizeAt = 28,
    FontsAt = 32, FontsSizeAt = 36,
    FullScreenAt = 40, TextSpeedAt = 44, EffectLevelAt = 48, Spare1At = 52, Spare2At = 56,
    ChoiceFlag1At = 60, ChoiceFlag2At = 64,
    ProtagonistAt = 68, ProtagonistLengthAt = 72,
    KeyInSoundStopAt = 76,
    StringTableAt = 80, StringTableSizeAt = 84,
    PlayTimeAt = 88, RendererModeAt = 92, RendererOption1At = 96, RendererOption2At = 100,
    ChosenWidthAt = 104, ChosenHeightAt = 108, DisplaySizeModeAt = 112,
};

// Grows `out` as needed, so writing at out.size() appends four bytes.
void put32(std::vector<uint8_t>& out, size_t at, int64_t value) {
    if (out.size() < at + 4) out.resize(at + 4);
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t get32(std::span<const uint8_t> bytes, size_t at) {
    files::ByteReader r(bytes);
    r.seek(at);
    return r.i32();
}

// The bytes of a stored string up to its first zero.
std::string storedString(std::span<const uint8_t> bytes) {
    // With no zero, the whole span becomes the string.
    auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

void writeFontBlock(std::vector<uint8_t>& out, const SystemData& data) {
    // The block opens with its record size (76), then 16 records, 4 + 16 × 76 = 1220 bytes.
    put32(out, out.size(), kFontRecordSize);
    for (const StoredFontSlot& slot : data.fontSlots) {
        size_t at = out.size();
        out.resize(at + kFontRecordSize, 0);
        // A slot whose height is 0 stays as 76 zero bytes, which the reader skips.
        if (slot.height() == 0) continue;
        std::memcpy(out.data() + at, slot.logFont.data(), kLogFontSize);
        put32(out, at + 60, slot.pitch);
        put32(out, at + 64, slot.lineAdvance);
    }
}

void readFontSlot(std::span<const uint8_t> record, StoredFontSlot& slot) {
    // The slot is reset first, so a record shorter than 60 bytes leaves the rest of the
    // description 0.
    slot = StoredFontSlot{};
    if (!record.empty()) std::memcpy(slot.logFont.data(), record.data(), std::min(record.size(), kLogFontSize));
    files::ByteReader r(record);
    r.seek(60);
    slot.pitch = r.i32();
    slot.lineAdvance = r.i32();
}

void readFontBlock(std::span<const uint8_t> block, int32_t declaredSize, SystemData& data) {
    // A declared size of 600 selects the older layout, which is read only when the clamped block
    // is all there.
    if (declaredSize == static_cast<int32_t>(kOldFontBlockSize)) {
        if (block.size() != kOldFontBlockSize) return;
        for (int i = 0; i < kOldFontSlots; ++i) {
            auto record = block.subspan(i * kLogFontSize, kLogFontSize);
            // A record whose height word is 0 is skipped, and its slot keeps what it held.
            if (get32(record, 0) != 0) readFontSlot(record, data.fontSlots[static_cast<size_t>(i)]);
        }
        return;
    }
    // A record size of 0 or less cannot be walked: the block counts as empty.
    int32_t recordSize = get32(block, 0);
    if (recordSize <= 0) return;
    size_t size = static_cast<size_t>(recordSize);
    // Walks records of the stored size from byte 4, at most 16 of them; the last may be cut short
    // by the block's end. With size 76 in a 1220-byte block the records start at 4, 80, …, 1144.
    for (size_t i = 0, at = 4; i < data.fontSlots.size() && at < block.size(); ++i, at += size) {
        auto record = block.subspan(at, std::min(size, block.size() - at));
        if (get32(record, 0) != 0) readFontSlot(record, data.fontSlots[i]);
    }
}

// Every string is reset first; entry offsets point into the whole file, not into the table.
void readStrings(std::span<const uint8_t> file, std::span<const uint8_t> table, SystemData& data) {
    files::ByteReader bounds(file);
    for (auto& s : data.globalStrings) s.reset();
    // Entries past the 10,000th are ignored, and a trailing partial entry is dropped.
    size_t entries = std::min<size_t>(table.size() / 8, kGlobalStringCount);
    for (size_t i = 0; i < entries; ++i) {
        int32_t offset = get32(table, i * 8), length = get32(table, i * 8 + 4);
        // {0, 0} marks a string that is not set; negative values are treated the same.
        if (offset <= 0 || length <= 0) continue;
        if (auto stored = bounds.at(offset, length)) data.globalStrings[i] = storedString(*stored);
    }
}

// The part of [offset, offset + size) that lies within the file.
std::span<const uint8_t> block(std::span<const uint8_t> file, int32_t offset, int64_t size) {
    // Empty for a negative offset, a size of 0 or less, or an offset at or past the end; otherwise
    // cut at the file's end. In a 100-byte file, offset 90 with size 20 gives 10 bytes.
    if (offset < 0 || size <= 0 || static_cast<size_t>(offset) >= file.size()) return {};
    return file.subspan(static_cast<size_t>(offset),
                        static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(file.size()) - offset)));
}

}  // namespace

std::optional<std::string> systemDataDamage(std::span<const uint8_t> file) {
    // The header must at least reach its own size field, bytes 16 to 19.
    if (file.size() < HeaderSizeAt + 4)
        return "the file is " + std::to_string(file.size()) + " bytes, shorter than a header";
    const int32_t headerSize = get32(file, HeaderSizeAt);
    // Shorter headers are accepted down to the end of the font pair (40 bytes); the fields they
    // lack read as 0.
    if (headerSize < static_cast<int32_t>(FontsSizeAt + 4) || headerSize > static_cast<int32_t>(kSystemDataHeaderSize))
        return "the header size is " + std::to_string(headerSize);
    if (file.size() < static_cast<size_t>(headerSize))
        return "the file is " + std::to_string(file.size()) + " bytes, shorter than its header";
    auto field = [&](size_t at) { return at + 4 <= static_cast<size_t>(headerSize) ? get32(file, at) : 0; };

    // The furthest block end seen, starting at the header's end.
    int64_t end = headerSize;
    std::optional<std::string> damage;
    // A block is absent ({0, 0}), or has a size and lies after the header and inside the file.
    auto place = [&](const char* what, int64_t offset, int64_t size) {
        // After the first damage every later check does nothing; an absent block does not move
        // `end`.
        if (damage || (offset == 0 && size == 0)) return false;
        if (size <= 0 || offset < headerSize || offset + size > static_cast<int64_t>(file.size()))
            damage = std::string(what) + " lies outside the file";
        end = std::max(end, offset + size);
        return !damage;
    };
    place("the variable block", field(VariablesAt), field(VariablesSizeAt));
    place("the font block", field(FontsAt), field(FontsSizeAt));
    place("the protagonist's name", field(ProtagonistAt), field(ProtagonistLengthAt));
    // True only for a present, well-placed table; each of its entries must then lie in the file
    // like a block.
    if (place("the string table", field(StringTableAt), field(StringTableSizeAt))) {
        auto table = file.subspan(static_cast<size_t>(field(StringTableAt)), static_cast<size_t>(field(StringTableSizeAt)));
        for (size_t i = 0; i < std::min<size_t>(table.size() / 8, kGlobalStringCount); ++i)
            place("a GlobalString", get32(table, i * 8), get32(table, i * 8 + 4));
    }
    if (damage) return damage;
    // Only the furthest end is compared: trailing bytes count as damage, gaps between blocks do
    // not.
    if (end != static_cast<int64_t>(file.size()))
        return "the file is " + std::to_string(file.size()) + " bytes, its blocks end at byte " + std::to_string(end);
    return std::nullopt;
}

std::vector<uint8_t> encodeSystemData(const Preferences& preferences, const SystemData& data, int32_t playTimeSeconds) {
    // Header fields that are never set stay 0.
    std::vector<uint8_t> out(kSystemDataHeaderSize, 0);
    put32(out, HeaderSizeAt, kSystemDataHeaderSize);

    // The flags start right after the header.
    put32(out, VariablesAt, static_cast<int64_t>(out.size()));
    put32(out, VariablesSizeAt, kVariableBlockSize);
    for (int32_t flag : data.globalFlags) put32(out, out.size(), flag);

    // Each string is stored with its zero and one more zero byte; the table records that length.
    std::vector<std::pair<int64_t, int64_t>> entries(kGlobalStringCount, {0, 0});
    for (size_t i = 0; i < data.globalStrings.size(); ++i) {
        if (!data.globalStrings[i]) continue;
        const std::string& s = *data.globalStrings[i];
        // "abc" takes 5 bytes, 61 62 63 00 00; unset strings keep {0, 0}, which the damage check
        // treats as absent.
        entries[i] = {static_cast<int64_t>(out.size()), static_cast<int64_t>(s.size() + 2)};
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
        out.push_back(0);
    }
    put32(out, StringTableAt, static_cast<int64_t>(out.size()));
    // The table is always full size, whatever number of strings is set.
    put32(out, StringTableSizeAt, kStringTableSize);
    for (auto [offset, length] : entries) {
        put32(out, out.size(), offset);
        put32(out, out.size(), length);
    }

    put32(out, FontsAt, static_cast<int64_t>(out.size()));
    // Matches the 1220 bytes writeFontBlock appends.
    put32(out, FontsSizeAt, 4 + kFontSlotCount * kFontRecordSize);
    writeFontBlock(out, data);

    // No protagonist is written as a lone zero with length 1, so it loads back as an empty name
    // rather than none.
    const std::string name = data.protagonist.value_or("");
    put32(out, ProtagonistAt, static_cast<int64_t>(out.size()));
    put32(out, ProtagonistLengthAt, static_cast<int64_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);

    // The scalar fields are written last; their offsets lie within the header, so put32 grows
    // nothing.
    put32(out, FullScreenAt, preferences.fullScreenToStore() ? 1 : 0);
    put32(out, TextSpeedAt, preferences.textSpeed);
    put32(out, EffectLevelAt, preferences.effectLevel);
    put32(out, Spare1At, preferences.spareIntegers[0]);
    put32(out, Spare2At, preferences.spareIntegers[1]);
    put32(out, ChoiceFlag1At, preferences.choiceFlags[0] ? 1 : 0);
    put32(out, ChoiceFlag2At, preferences.choiceFlags[1] ? 1 : 0);
    put32(out, KeyInSoundStopAt, preferences.keyInSoundStopDefault ? 1 : 0);
    put32(out, PlayTimeAt, playTimeSeconds);
    put32(out, RendererModeAt, preferences.rendererModeStored);
    put32(out, RendererOption1At, preferences.rendererOptions[0] ? 1 : 0);
    put32(out, RendererOption2At, preferences.rendererOptions[1] ? 1 : 0);
    put32(out, ChosenWidthAt, preferences.chosenDisplayWidth);
    put32(out, ChosenHeightAt, preferences.chosenDisplayHeight);
    put32(out, DisplaySizeModeAt, preferences.displaySizeMode);
    return out;
}

void decodeSystemData(std::span<const uint8_t> file, Preferences& preferences, SystemData& data) {
    // Header fields beyond the stored header size read as 0.
    uint8_t header[kSystemDataHeaderSize] = {};
    // The stored header size, clamped to [0, full header]; only that many bytes are copied, so a
    // 40-byte header leaves every later field 0.
    size_t headerSize = static_cast<size_t>(std::clamp<int64_t>(get32(file, HeaderSizeAt), 0, kSystemDataHeaderSize));
    if (!file.empty()) std::memcpy(header, file.data(), std::min(headerSize, file.size()));
    auto field = [&](size_t at) { return get32(std::span<const uint8_t>(header, sizeof header), at); };

    data.globalFlags.fill(0);
    // At most 40,000 bytes are read; a shorter block leaves the remaining flags 0, and a trailing
    // part-word is ignored.
    auto variables = block(file, field(VariablesAt), std::min<int64_t>(field(VariablesSizeAt), kVariableBlockSize));
    for (size_t i = 0; i + 4 <= variables.size(); i += 4) data.globalFlags[i / 4] = get32(variables, i);

    // When either field is 0 or less, readStrings is not called and the strings keep their current
    // values.
    if (field(StringTableAt) > 0 && field(StringTableSizeAt) > 0)
        readStrings(file, block(file, field(StringTableAt), field(StringTableSizeAt)), data);
    // The declared size is passed apart from the block, which block() may have clamped.
    if (field(FontsSizeAt) > 0) readFontBlock(block(file, field(FontsAt), field(FontsSizeAt)), field(FontsSizeAt), data);

    // A field the stored header lacks reads as 0 here, so its preference becomes 0 or false.
    preferences.fullScreen = field(FullScreenAt) != 0;
    preferences.textSpeed = field(TextSpeedAt);
    preferences.effectLevel = field(EffectLevelAt);
    preferences.spareIntegers[0] = field(Spare1At);
    preferences.spareIntegers[1] = field(Spare2At);
    preferences.choiceFlags[0] = field(ChoiceFlag1At) != 0;
    preferences.choiceFlags[1] = field(ChoiceFlag2At) != 0;
    preferences.keyInSoundStopDefault = field(KeyInSoundStopAt) != 0;
    preferences.playTimeSeconds = field(PlayTimeAt);
    preferences.rendererModeStored = field(RendererModeAt);
    preferences.rendererOptions[0] = field(RendererOption1At) != 0;
    preferences.rendererOptions[1] = field(RendererOption2At) != 0;
    preferences.chosenDisplayWidth = field(ChosenWidthAt);
    preferences.chosenDisplayHeight = field(ChosenHeightAt);
    preferences.displaySizeMode = field(DisplaySizeModeAt);

    // A length of 0 or less, or a range that cannot be read, leaves the protagonist as it was.
    if (field(ProtagonistLengthAt) > 0)
        if (auto name = files::ByteReader(file).at(field(ProtagonistAt), field(ProtagonistLengthAt)))
            data.protagonist = storedString(*name);
}

}  // namespace qeli::saved
