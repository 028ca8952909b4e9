/*
 * Reads and writes whole system files with retries. Both directions hand one attempt to
 * attemptSeries, which repeats it with pauses. On failure a box then shows the name, the error
 * code in hex and the system's text for it, and Retry starts a whole new series. readOnce looks
 * the file up among loose files before reading it, and writes go to the path
 * looseFilePathForWriting gives. settleSystemFileLeftovers stands apart from both and cleans up
 * after an interrupted write.
 */
#include "files/system_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/loose_file_name.h"
#include "files/player_abort.h"
#include "files/system_error.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace {

constexpr int kAttempts = 10;
constexpr uint32_t kAttemptPauseMs = 100;

std::string fileAccessErrorText(std::string_view name, uint32_t code) {
    char hex[16];
    // The code is written in lowercase hexadecimal with no prefix, so 32 shows as "20".
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
    return "filename:" + platform::cp932ToUtf8(name) + "\nerrorcode:" + hex + "\n\nerrorcomment:" +
           systemErrorText(code) + "\n";
}

// Runs `attempt` (which returns 0 or an error code) up to 10 times; the last error code, or 0.
template <typename Attempt>
uint32_t attemptSeries(bool continueWithoutWriting, Attempt attempt) {
    uint32_t error = 0;
    for (int i = 0; i < kAttempts; ++i) {
        // The pause comes only between tries, so ten failures cost nine pauses, 900 ms in all.
        if (i > 0) platform::sleepMs(kAttemptPauseMs);
        error = attempt();
        // With continueWithoutWriting the first result is returned, success or not.
        if (error == 0 || continueWithoutWriting) return error;
    }
    return error;
}

std::optional<std::vector<uint8_t>> readOnce(std::string_view fullName, uint32_t& error) {
    auto path = findLooseFile(fullName);
    if (!path) {
        error = kErrorFileNotFound;
        return std::nullopt;
    }
    // errno is cleared first so that a failed read is never blamed on an older error. A failure
    // that sets no errno is reported as EACCES.
    errno = 0;
    auto bytes = platform::readWholeFile(path->string());
    error = bytes ? 0 : systemErrorCode(errno == 0 ? EACCES : errno);
    return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> readSystemFile(std::string_view fullName, bool continueWithoutWriting) {
    for (;;) {
        std::optional<std::vector<uint8_t>> bytes;
        // bytes keeps the last attempt's result, because the lambda hands back only the error
        // code.
        uint32_t error = attemptSeries(continueWithoutWriting, [&] {
            uint32_t e = 0;
            bytes = readOnce(fullName, e);
            return e;
        });
        if (bytes) return bytes;
        if (continueWithoutWriting) return std::nullopt;
        auto answer = platform::showMessageBox("File Access Error", fileAccessErrorText(fullName, error),
                                               platform::BoxButtons::AbortRetryIgnore, platform::BoxIcon::Warning);
        // Abort ends the game through endAfterAbort; Ignore returns null.
        if (answer == platform::BoxAnswer::Abort) endAfterAbort(fullName);
        if (answer != platform::BoxAnswer::Retry) return std::nullopt;
    }
}

bool writeSystemFile(std::string_view fullName, std::span<const uint8_t> bytes, bool continueWithoutWriting,
                     std::string_view backupName, uint32_t* error) {
    // Both paths are worked out once, before any attempt, and reused by every retry and every new
    // series.
    const std::string path = looseFilePathForWriting(fullName).string();
    const std::string backup = backupName.empty() ? std::string() : looseFilePathForWriting(backupName).string();
    for (;;) {
        uint32_t code = attemptSeries(continueWithoutWriting, [&] {
            int e = platform::replaceFileContents(path, bytes, backup);
            return e == 0 ? 0u : systemErrorCode(e);
        });
        // error receives 0 after a success as well.
        if (error) *error = code;
        if (code == 0) return true;
        if (continueWithoutWriting) return false;
        auto answer = platform::showMessageBox("File Access Error", fileAccessErrorText(fullName, code),
                                               platform::BoxButtons::RetryCancel, platform::BoxIcon::Warning);
        if (answer != platform::BoxAnswer::Retry) return false;
    }
}

bool isReadOnlySystemFile(std::string_view fullName) {
    auto path = findLooseFile(fullName);
    // A file that cannot be found counts as not read-only.
    return path && platform::isReadOnlyFile(path->string());
}

void settleSystemFileLeftovers(std::string_view fullName, std::string_view backupName,
                               const std::function<bool(std::span<const uint8_t>)>& isWhole) {
    const std::string path = looseFilePathForWriting(fullName).string();
    const std::string temporary = path + ".tmp";
    const std::string backup = backupName.empty() ? std::string() : looseFilePathForWriting(backupName).string();
    auto whole = [&](const std::string& file) {
        auto bytes = platform::fileExists(file) ? platform::readWholeFile(file) : std::nullopt;
        return bytes && isWhole(*bytes);
    };
    // Only a missing file is replaced. The temporary file is tried before the backup, and the
    // first one that reads back whole and renames is taken; if its rename fails, the next one is
    // tried.
    if (!platform::fileExists(path)) {
        for (const std::string& leftover : {temporary, backup})
            if (!leftover.empty() && whole(leftover) && platform::renameFile(leftover, path) == 0) break;
    }
    if (platform::fileExists(temporary)) platform::removeFile(temporary);
    // whole() reads the file again, so the backup is removed only when the file now on disk,
    // including one just restored from the temporary file, passes isWhole.
    if (!backup.empty() && platform::fileExists(backup) && whole(path)) platform::removeFile(backup);
}

}  // namespace qeli::files
