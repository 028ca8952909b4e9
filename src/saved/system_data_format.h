// The bytes of System.dat: global variables, font slots and the system settings.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qeli::saved {

struct Preferences;
struct SystemData;

inline constexpr size_t kSystemDataHeaderSize = 116;

// Why the bytes are not a whole System.dat, or nothing when they are: a header size that covers
// the block fields (older files are shorter than 116 bytes, none is longer), every block and every
// stored string after the header and inside the file, and the file ending where its last block ends.
// A torn, cut or foreign file fails; the player's file is then kept rather than replaced.
std::optional<std::string> systemDataDamage(std::span<const uint8_t> bytes);
// `playTimeSeconds` is what the file records (the play time so far plus the unsaved seconds).
std::vector<uint8_t> encodeSystemData(const Preferences& preferences, const SystemData& data, int32_t playTimeSeconds);
// Takes what is sound from the file; a header shorter than 116 bytes leaves the later fields 0, and
// blocks that lie outside the file are left out.
void decodeSystemData(std::span<const uint8_t> bytes, Preferences& preferences, SystemData& data);

}  // namespace qeli::saved
