// Reading and writing the player's system files (System.dat, Already.dat): 10 attempts 100 ms apart,
// then the "File Access Error" box. With continue-without-writing (FileWriteFalseContinue) the first
// failure gives up silently. Abort in a box ends the process at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qeli::files {

// `fullName` is the save folder and the file name (Shift-JIS, backslashes allowed).
std::optional<std::vector<uint8_t>> readSystemFile(std::string_view fullName, bool continueWithoutWriting);
// Replaces the file as a whole: a crash or full disk mid-write leaves the old file intact. With a
// `backupName`, that name holds the old file while the write runs and stays after a failed write.
// `error` receives the code of the last failure.
bool writeSystemFile(std::string_view fullName, std::span<const uint8_t> bytes, bool continueWithoutWriting,
                     std::string_view backupName = {}, uint32_t* error = nullptr);

// True when the file exists and may not be written (the read-only attribute).
bool isReadOnlySystemFile(std::string_view fullName);

// What a killed write can leave beside a system file: the write's temporary file (the file's name
// + ".tmp") and the backup name that holds the old file during a write. Called at start-up before
// the file is read: when the file is missing, the first leftover that `isWhole` accepts becomes the
// file. The temporary file is then removed; the backup too once the file is whole (beside a damaged
// file it is the player's to restore and stays).
void settleSystemFileLeftovers(std::string_view fullName, std::string_view backupName,
                               const std::function<bool(std::span<const uint8_t>)>& isWhole);

}  // namespace qeli::files
