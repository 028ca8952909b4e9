// The bytes of Already.dat: the read-text record's named byte arrays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qeli::saved {

class ReadTextRecord;

std::vector<uint8_t> encodeAlreadyData(const ReadTextRecord& record);
// Adds the file's entries to the record; false for a file without the tag. Index records that point
// outside the file are skipped.
bool decodeAlreadyData(std::span<const uint8_t> bytes, ReadTextRecord& record);
// The file starts with the read-text record's tag.
bool hasAlreadyDataTag(std::span<const uint8_t> bytes);
// Why the bytes are not a whole Already.dat, or nothing when they are: the tag, the index and every
// name and array it points at inside the file, and the file ending where the index ends.
std::optional<std::string> alreadyDataDamage(std::span<const uint8_t> bytes);

}  // namespace qeli::saved
