/*
 * Reads and writes System.dat and Already.dat in the save folder, and decides whether this run may
 * write them. Each read first settles what an interrupted write left, then takes the file only
 * when its format check finds no damage; a damaged or read-only file sets `writesRefused`, and
 * while it is set both write functions return true without writing. System data is read and
 * written under its own mutex, and it is never written before readSystemData has run.
 */
#include "saved/system_data_file.h"

#include <string>

#include "files/engine_settings.h"
#include "files/file_utilities.h"
#include "files/system_error.h"
#include "files/system_file.h"
#include "files/loose_file_name.h"
#include "saved/already_data_format.h"
#include "saved/kept_file_notice.h"
#include "saved/preferences.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "saved/system_data_format.h"

namespace qeli::saved {

namespace {

std::string systemDataName(const files::EngineSettings& settings) { return settings.saveFolder + "System.dat"; }
std::string alreadyDataName(const files::EngineSettings& settings) { return settings.saveFolder + "Already.dat"; }

bool isWholeSystemData(std::span<const uint8_t> bytes) { return !systemDataDamage(bytes); }
bool isWholeAlreadyData(std::span<const uint8_t> bytes) { return !alreadyDataDamage(bytes); }

// The file's bytes when it is whole; otherwise the player is told once, the file is kept as it is
// and `refused` is set so that this run never writes it.
std::optional<std::vector<uint8_t>> readWholeOrKeep(const std::string& name, bool continueWithoutWriting,
                                                    std::optional<std::string> (*damageOf)(std::span<const uint8_t>),
                                                    bool& refused) {
    // A file that cannot be read at all is treated as damaged, with "it cannot be read" as the
    // reason.
    auto bytes = files::readSystemFile(name, continueWithoutWriting);
    std::optional<std::string> damage = bytes ? damageOf(*bytes) : std::optional<std::string>("it cannot be read");
    if (damage) {
        refused = true;
        announceDamagedFile(name, *damage);
        return std::nullopt;
    }
    // A whole but read-only file is still returned for decoding; only later writes are refused.
    if (files::isReadOnlySystemFile(name)) {
        refused = true;
        announceReadOnlyFile(name);
    }
    return bytes;
}

// The message names the path a write would use, the numeric error and its system text.
std::string writeFailure(const std::string& name, uint32_t code) {
    return files::looseFilePathForWriting(name).string() + ": cannot be written (error " + std::to_string(code) + ": " +
           files::systemErrorText(code) + ")";
}

}  // namespace

bool readSystemData(const files::EngineSettings& settings, Preferences& preferences, SystemData& data) {
    std::lock_guard lock(data.lock);
    const std::string name = systemDataName(settings);
    // Settled before the existence check, so that check sees whatever the settling left.
    files::settleSystemFileLeftovers(name, name + ".bak", isWholeSystemData);
    data.globalFlags.fill(0);
    // Set before any return, so a run that finds no System.dat may later write the defaults.
    data.read = true;
    if (!files::fileExists(name)) return false;
    auto bytes = readWholeOrKeep(name, settings.continueWithoutWriting, systemDataDamage, data.writesRefused);
    if (!bytes) return false;
    decodeSystemData(*bytes, preferences, data);
    return true;
}

bool writeSystemData(const files::EngineSettings& settings, const Preferences& preferences, SystemData& data,
                     std::string* failure) {
    std::lock_guard lock(data.lock);
    // A skipped write counts as success, so callers have nothing to report.
    if (!data.read || data.writesRefused) return true;
    // The backup name holds the previous file until the new one is whole on disk.
    const std::string name = systemDataName(settings);
    uint32_t code = 0;
    if (files::writeSystemFile(name, encodeSystemData(preferences, data, preferences.playTimeNow()), settings.continueWithoutWriting,
                               name + ".bak", &code))
        return true;
    // `failure` is optional; a null pointer just drops the message.
    if (failure) *failure = writeFailure(name, code);
    return false;
}

bool readAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record) {
    const std::string name = alreadyDataName(settings);
    // Already.dat is settled without a backup name.
    files::settleSystemFileLeftovers(name, {}, isWholeAlreadyData);
    // A record that already holds entries is never overwritten from the file; the call then
    // returns false without reading.
    if (!record.empty() || !files::fileExists(name)) return false;
    auto bytes = readWholeOrKeep(name, settings.continueWithoutWriting, alreadyDataDamage, record.writesRefused);
    return bytes && decodeAlreadyData(*bytes, record);
}

bool writeAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record) {
    // An empty record writes nothing, so an existing Already.dat is not replaced by an empty one.
    if (record.empty() || record.writesRefused) return true;
    return files::writeSystemFile(alreadyDataName(settings), encodeAlreadyData(record), settings.continueWithoutWriting);
}

}  // namespace qeli::saved
