#include "saved/system_data_file.h"

#include <cstdio>
#include <string>

#include "files/engine_settings.h"
#include "files/file_utilities.h"
#include "files/system_file.h"
#include "saved/already_data_format.h"
#include "saved/preferences.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "saved/system_data_format.h"

namespace qeli::saved {

namespace {

std::string systemDataName(const files::EngineSettings& settings) { return settings.saveFolder + "System.dat"; }
std::string alreadyDataName(const files::EngineSettings& settings) { return settings.saveFolder + "Already.dat"; }

}  // namespace

bool readSystemData(const files::EngineSettings& settings, Preferences& preferences, SystemData& data) {
    std::lock_guard lock(data.lock);
    data.globalFlags.fill(0);
    if (!files::fileExists(systemDataName(settings))) {
        data.read = true;
        return false;
    }
    auto bytes = files::readSystemFile(systemDataName(settings), settings.continueWithoutWriting);
    // A file that is there but cannot be read stays as it is: this run does not write it.
    if (!bytes) {
        std::fprintf(stderr, "qeli: System.dat cannot be read; it is left untouched and not written\n");
        return false;
    }
    decodeSystemData(*bytes, preferences, data);
    data.read = true;
    return true;
}

bool writeSystemData(const files::EngineSettings& settings, const Preferences& preferences, SystemData& data) {
    std::lock_guard lock(data.lock);
    if (!data.read) return true;
    // The backup keeps the previous file until the new one is complete; the write itself replaces the
    // file only once it is whole on disk.
    const std::string name = systemDataName(settings), backup = name + ".bak";
    files::copyFile(name, backup);
    if (!files::writeSystemFile(name, encodeSystemData(preferences, data, preferences.playTimeNow()),
                                settings.continueWithoutWriting))
        return false;
    files::deleteFile(backup);
    return true;
}

bool readAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record) {
    if (!record.empty() || !files::fileExists(alreadyDataName(settings))) return false;
    auto bytes = files::readSystemFile(alreadyDataName(settings), settings.continueWithoutWriting);
    if (bytes && decodeAlreadyData(*bytes, record)) return true;
    // Unreadable, or not ours: the player's file is kept rather than replaced by this run's record.
    std::fprintf(stderr, "qeli: Already.dat cannot be read; it is left untouched and not written\n");
    record.writesRefused = true;
    return false;
}

bool writeAlreadyData(const files::EngineSettings& settings, ReadTextRecord& record) {
    if (record.empty() || record.writesRefused) return true;
    return files::writeSystemFile(alreadyDataName(settings), encodeAlreadyData(record), settings.continueWithoutWriting);
}

}  // namespace qeli::saved
