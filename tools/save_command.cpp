// qeli-tool save info FILE: a save slot, System.dat or Already.dat as JSON (UTF-8), for players and
// preservers who want to see what a file holds; save thumbnail SLOT_FILE OUT.png.
#include "save_command.h"
#include "save_slot_info.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "saved/preferences.h"
#include "app/json_writer.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "saved/already_data_format.h"
#include "saved/read_text_record.h"
#include "saved/slot_file.h"
#include "saved/system_data.h"
#include "saved/system_data_format.h"

namespace qeli::tools {

namespace {

// CP932 text is converted to UTF-8 and then quoted as a JSON string.
std::string text(std::string_view cp932) { return app::jsonString(platform::cp932ToUtf8(cp932)); }

// Only slots with a non-zero height are listed, but each keeps its index, so the numbers stay true
// across gaps: with slots 0 and 2 in use, the output holds "slot": 0 and "slot": 2.
std::string fontSlots(const saved::SystemData& data) {
    std::string out = "[";
    for (size_t i = 0; i < data.fontSlots.size(); ++i) {
        const auto& slot = data.fontSlots[i];
        if (slot.height() == 0) continue;
        // The face name is the description's last 32 bytes, zero-terminated.
        std::string_view face(reinterpret_cast<const char*>(slot.logFont.data()) + 28, 32);
        // With no zero byte, find gives npos and all 32 bytes are kept.
        face = face.substr(0, face.find('\0'));
        // The separator goes in only after the first element, since until then out holds just "[".
        if (out.size() > 1) out += ", ";
        out += "{\"slot\": " + std::to_string(i) + ", \"height\": " + std::to_string(slot.height()) +
               ", \"face\": " + text(face) + ", \"pitch\": " + std::to_string(slot.pitch) +
               ", \"lineAdvance\": " + std::to_string(slot.lineAdvance) + "}";
    }
    return out + "]";
}

// Decodes the bytes into the preferences and the system data, then writes their fields in a fixed
// order; info calls it only after systemDataDamage found nothing.
std::string systemDataJson(std::span<const uint8_t> bytes) {
    auto state = std::make_unique<saved::Preferences>();
    auto data = std::make_unique<saved::SystemData>();
    saved::decodeSystemData(bytes, *state, *data);
    // Each numeric line ends in a comma and a newline, because more keys always follow, up to the
    // closing fontSlots entry.
    auto number = [](const char* key, int64_t v) { return std::string("  \"") + key + "\": " + std::to_string(v) + ",\n"; };
    std::string out = "{\n  \"kind\": \"System.dat\",\n";
    out += number("fullScreen", state->fullScreen) + number("textSpeed", state->textSpeed) +
           number("effectLevel", state->effectLevel);
    out += "  \"spareIntegers\": [" + std::to_string(state->spareIntegers[0]) + ", " +
           std::to_string(state->spareIntegers[1]) + "],\n";
    out += "  \"choiceFlags\": [" + std::to_string(state->choiceFlags[0]) + ", " +
           std::to_string(state->choiceFlags[1]) + "],\n";
    out += number("keyInSoundStopDefault", state->keyInSoundStopDefault) +
           number("playTimeSeconds", state->playTimeSeconds) + number("rendererMode", state->rendererModeStored);
    out += "  \"rendererOptions\": [" + std::to_string(state->rendererOptions[0]) + ", " +
           std::to_string(state->rendererOptions[1]) + "],\n";
    out += "  \"chosenDisplaySize\": [" + std::to_string(state->chosenDisplayWidth) + ", " +
           std::to_string(state->chosenDisplayHeight) + "],\n";
    out += number("displaySizeMode", state->displaySizeMode);
    // A missing protagonist prints as "", the same as an empty name.
    out += "  \"protagonist\": " + text(data->protagonist.value_or("")) + ",\n";
    out += "  \"globalFlags\": {";
    bool first = true;
    // Only non-zero flags are listed, keyed by their index as JSON strings, so an all-zero table
    // gives {}.
    for (size_t i = 0; i < data->globalFlags.size(); ++i) {
        if (data->globalFlags[i] == 0) continue;
        out += std::string(first ? "" : ", ") + "\"" + std::to_string(i) + "\": " + std::to_string(data->globalFlags[i]);
        first = false;
    }
    out += "},\n  \"globalStrings\": {";
    first = true;
    for (size_t i = 0; i < data->globalStrings.size(); ++i) {
        // Unset strings are skipped, while a set but empty string still shows as "".
        if (!data->globalStrings[i]) continue;
        out += std::string(first ? "" : ", ") + "\"" + std::to_string(i) + "\": " + text(*data->globalStrings[i]);
        first = false;
    }
    out += "},\n  \"fontSlots\": " + fontSlots(*data) + "\n}\n";
    return out;
}

// One object for each entry: its name, its number of flag bytes and how many of them are non-zero;
// flags {1, 0, 2} give "size": 3 and "set": 2.
std::string alreadyDataJson(const saved::ReadTextRecord& record) {
    std::string out = "{\n  \"kind\": \"Already.dat\",\n  \"entries\": [";
    bool first = true;
    for (const auto* entry : record.entries()) {
        size_t set = 0;
        for (uint8_t b : entry->flags) set += b != 0;
        out += std::string(first ? "\n" : ",\n") + "    {\"name\": " + text(entry->name) +
               ", \"size\": " + std::to_string(entry->flags.size()) + ", \"set\": " + std::to_string(set) + "}";
        first = false;
    }
    // If first is still true there were no entries, and the array closes on the same line as "[]".
    return out + (first ? "]\n}\n" : "\n  ]\n}\n");
}

// A file that is not whole is reported with the reason and a non-zero exit, never shown as data.
int info(const std::string& path) {
    auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "qeli-tool save: cannot read %s\n", path.c_str());
        return 1;
    }
    // The kinds are tried in order: a slot (no refusal), then a file with the Already.dat tag, and
    // otherwise System.dat, so the last message has to cover all three kinds.
    if (!saved::slotFileRefusal(*bytes)) {
        std::fputs(slotJson(*bytes).c_str(), stdout);
        return 0;
    }
    if (saved::hasAlreadyDataTag(*bytes)) {
        saved::ReadTextRecord record;
        // Damage is checked before decoding, so decodeAlreadyData only ever sees bytes that passed
        // the check.
        if (auto damage = saved::alreadyDataDamage(*bytes)) {
            std::fprintf(stderr, "qeli-tool save: %s is a damaged Already.dat: %s\n", path.c_str(), damage->c_str());
            return 1;
        }
        saved::decodeAlreadyData(*bytes, record);
        std::fputs(alreadyDataJson(record).c_str(), stdout);
        return 0;
    }
    // Any file that is neither a slot nor tagged as Already.dat ends up here and is judged as
    // System.dat.
    if (auto damage = saved::systemDataDamage(*bytes)) {
        std::fprintf(stderr, "qeli-tool save: %s is damaged or is not a save slot, System.dat or Already.dat: %s\n",
                     path.c_str(), damage->c_str());
        return 1;
    }
    std::fputs(systemDataJson(*bytes).c_str(), stdout);
    return 0;
}

// Reads a slot file, turns away any other file with the refusal's reason, and writes the thumbnail
// as a PNG; each failure prints one line and exits with 1.
int thumbnail(const std::string& path, const std::string& out) {
    auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "qeli-tool save: cannot read %s\n", path.c_str());
        return 1;
    }
    if (auto refusal = saved::slotFileRefusal(*bytes)) {
        std::fprintf(stderr, "qeli-tool save: %s: %s\n", path.c_str(), refusal->c_str());
        return 1;
    }
    std::vector<uint8_t> png = slotThumbnailPng(*bytes);
    // An empty result covers both a missing thumbnail and one that cannot be decoded, so the
    // message does not tell them apart.
    if (png.empty()) {
        std::fprintf(stderr, "qeli-tool save: %s has no thumbnail that can be read\n", path.c_str());
        return 1;
    }
    if (platform::replaceFileContents(out, png) != 0) {
        std::fprintf(stderr, "qeli-tool save: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// These verbs are what the usage and the screening know; run must accept the same names.
constexpr Verb kVerbs[] = {
    {"info", "FILE", "a save slot, System.dat or Already.dat as JSON"},
    {"thumbnail", "SLOT_FILE OUT.png", "a save slot's thumbnail as a PNG"},
};

// A verb is chosen only with its exact argument count; any other count, or an unknown verb, goes
// to wrongArguments with args[0].
int run(std::span<const std::string> args) {
    if (args[0] == "info" && args.size() == 2) return info(args[1]);
    if (args[0] == "thumbnail" && args.size() == 3) return thumbnail(args[1], args[2]);
    return wrongArguments(saveSubCommand(), args[0]);
}

}  // namespace

// The function-local static is built on the first call and the same object is returned after that,
// so main's table and wrongArguments see one address.
const SubCommand& saveSubCommand() {
    static const SubCommand command{"save", "the player's files: info, thumbnail", kVerbs, run};
    return command;
}

}  // namespace qeli::tools
