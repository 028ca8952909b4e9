/*
 * Turns the text of default.ini into changes to EngineSettings. settingsLines cuts the text into
 * byte-bounded lines, and splitSettingsLine splits each line into a key and up to 16 value tokens.
 * applySettingsText then looks the key up in the table that keys() builds once and runs that key's
 * apply or clear function. Each table entry pairs a lambda that writes fields, mostly through
 * member pointers, with the number of values it reads, so a lambda never indexes past the values
 * it was given. Lines are applied in order, so a later line for the same scalar key wins.
 */
#include "files/settings_text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

#include "files/engine_settings.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace {

constexpr size_t kLineCapacity = 1023;
constexpr size_t kMaxValues = 16;
// The save folder keeps at most 258 bytes before its closing backslash is added, so with the
// backslash it is at most 259 bytes, the same as a cursor name.
constexpr size_t kCursorNameCapacity = 259;
constexpr size_t kSaveFolderCapacity = 258;

bool isLead(char c) { return platform::isCp932LeadByte(static_cast<uint8_t>(c)); }
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Lines end at CR or LF; double-byte characters are never split; a line keeps at most 1023 bytes.
std::vector<std::string> settingsLines(std::string_view text) {
    // Everything after the first NUL byte is ignored; with no NUL, find gives npos and substr
    // keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A CR LF pair yields an empty line between them, which splitSettingsLine turns into
        // nothing.
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        // A lead byte that is the very last byte has no partner and counts as one byte. A pair
        // that would take the line past 1023 bytes is dropped whole rather than split, and the
        // step of width - 1 skips its trail byte either way, so a trail byte is never read as a
        // character of its own.
        size_t width = (isLead(c) && i + 1 < text.size()) ? 2 : 1;
        if (line.size() + width <= kLineCapacity) line.append(text.substr(i, width));
        i += width - 1;
    }
    // The last line is pushed even without a closing line break, so the result always holds at
    // least one line.
    lines.push_back(std::move(line));
    return lines;
}

using Values = std::vector<std::string>;
using Apply = std::function<void(EngineSettings&, const Values&)>;

struct Key {
    Key() = default;
    Key(Apply a, size_t needed = 1, std::function<void(EngineSettings&)> clear = {})
        : apply(std::move(a)), valuesNeeded(needed), clearWhenEmpty(std::move(clear)) {}

    // Called when the line has at least `valuesNeeded` values; a line with fewer changes nothing...
    Apply apply;
    // A valuesNeeded of 0 (the list keys) runs apply on every line of that key, even a line with
    // no values.
    size_t valuesNeeded = 1;
    // ...except for the switches that a key standing alone turns off.
    std::function<void(EngineSettings&)> clearWhenEmpty;
};

// These helpers read v[0] without a check; applySettingsText calls apply only with at least
// valuesNeeded values, 1 by default, so v[0] exists.
Apply integer(int32_t EngineSettings::*field) {
    return [field](EngineSettings& s, const Values& v) { s.*field = settingsNumber(v[0]); };
}
Apply boolean(bool EngineSettings::*field) {
    return [field](EngineSettings& s, const Values& v) { s.*field = settingsNumber(v[0]) != 0; };
}
// Each line appends and nothing clears the list, so "X = 1, 2" followed by "X = 3" leaves {1, 2,
// 3}.
Apply list(std::vector<int32_t> EngineSettings::*field) {
    return [field](EngineSettings& s, const Values& v) {
        for (const auto& value : v) (s.*field).push_back(settingsNumber(value));
    };
}
Apply cursorName(std::string EngineSettings::*field) {
    return [field](EngineSettings& s, const Values& v) { s.*field = v[0].substr(0, kCursorNameCapacity); };
}

// A boolean that a key without a value switches off.
Key clearable(bool EngineSettings::*field) {
    return {boolean(field), 1, [field](EngineSettings& s) { s.*field = false; }};
}

// The table is a function-local static, so it is built on the first call only. Lookups compare
// bytes, so key names are case-sensitive.
const std::map<std::string, Key, std::less<>>& keys() {
    static const std::map<std::string, Key, std::less<>> table = [] {
        std::map<std::string, Key, std::less<>> t;
        // Needs two values, so "WindowSize = 800" changes nothing and leaves both sizes as they
        // were.
        t["WindowSize"] = {[](EngineSettings& s, const Values& v) {
                               s.baseWidth = settingsNumber(v[0]);
                               s.baseHeight = settingsNumber(v[1]);
                           },
                           2};
        t["NomalCursor"] = {cursorName(&EngineSettings::normalCursorDefaultName)};
        t["SelectCursor"] = {cursorName(&EngineSettings::selectCursorDefaultName)};
        t["SaveDataIndexCommentStartLength"] = {integer(&EngineSettings::saveDataIndexCommentStartLength)};
        t["TransitionWaitType"] = {integer(&EngineSettings::transitionWaitType)};
        t["SelectPointSaveDataEnable"] = clearable(&EngineSettings::selectPointSaveDataEnable);
        t["SaveDataIntoSelectPointData"] = clearable(&EngineSettings::selectPointSaveDataEnable);
        t["SaveDataIntoHistoryData"] = clearable(&EngineSettings::saveDataIntoHistoryData);
        t["HistoryStringVisibleCompleteOnly"] = clearable(&EngineSettings::historyStringVisibleCompleteOnly);
        t["SaveDataDirectory"] = {[](EngineSettings& s, const Values& v) {
            s.saveFolder = v[0].substr(0, kSaveFolderCapacity);
            // Tokens are never empty, so the folder has at least one byte for back(). The
            // backslash is added only when it is missing: "saves" becomes "saves\".
            if (s.saveFolder.back() != '\\') s.saveFolder += '\\';
        }};
        t["FileWriteFalseContinue"] = {
            [](EngineSettings& s, const Values& v) { s.continueWithoutWriting = settingsNumber(v[0]) != 0; }, 1,
            [](EngineSettings& s) { s.continueWithoutWriting = false; }};
        t["HistoryRowsMargin"] = {integer(&EngineSettings::historyRowsMargin)};
        t["HistoryLineMargin"] = {integer(&EngineSettings::historyLineMargin)};
        t["HistorySoundIconPositionType"] = {integer(&EngineSettings::historySoundIconPositionType)};
        t["HistorySoundIconPositionSet"] = {[](EngineSettings& s, const Values& v) {
                                                s.historySoundIconX = settingsNumber(v[0]);
                                                s.historySoundIconY = settingsNumber(v[1]);
                                            },
                                            2};
        t["HistoryFontEffectSet"] = {integer(&EngineSettings::historyFontEffect)};
        t["PopmenuDisableViewMode"] = clearable(&EngineSettings::popmenuDisableViewMode);
        t["PopmenuDisableHistoryMode"] = clearable(&EngineSettings::popmenuDisableHistoryMode);
        t["SkipDrawSmooth"] = clearable(&EngineSettings::skipDrawSmooth);
        t["SelectIDAutoSet"] = clearable(&EngineSettings::selectIdAutoSet);
        t["SoundVolumeType"] = {
            [](EngineSettings& s, const Values& v) {
                // One value sets both the sound and the movie volume type together, and the key
                // alone clears both.
                s.soundVolumeType = s.movieVolumeType = settingsNumber(v[0]) != 0;
            },
            1, [](EngineSettings& s) { s.soundVolumeType = s.movieVolumeType = false; }};
        t["FontShadowThickSize"] = {integer(&EngineSettings::fontShadowThickSize)};
        t["FontBorderThickSize"] = {integer(&EngineSettings::fontBorderThickSize)};
        t["SaveDataIntoKeyWaitIconNumber"] = clearable(&EngineSettings::saveDataIntoKeyWaitIconNumber);
        t["SaveDataIntoMouseCursor"] = clearable(&EngineSettings::saveDataIntoMouseCursor);
        t["SaveDataWithoutScriptData"] = clearable(&EngineSettings::saveDataWithoutScriptData);
        t["SaveDataWithoutGraphicTransmittance"] = {list(&EngineSettings::saveDataWithoutGraphicTransmittance), 0};
        t["SaveDataWithoutGraphicLayer"] = {list(&EngineSettings::saveDataWithoutGraphicLayer), 0};
        t["SaveDataWithoutGraphicFile"] = {list(&EngineSettings::saveDataWithoutGraphicFile), 0};
        t["SpriteWithoutGraphicAttribute"] = {list(&EngineSettings::spriteWithoutGraphicAttribute), 0};
        t["SkipScrollSpeed"] = {[](EngineSettings& s, const Values& v) {
            // Only positive speeds are taken; 0, a negative value or text that is not a number
            // keeps the earlier speed.
            if (int32_t speed = settingsNumber(v[0]); speed > 0) s.skipScrollSpeed = speed;
        }};
        // Only the first token is kept, because spaces and commas split the value, and it has no
        // length cap.
        t["LineHeadManageCharacter"] = {[](EngineSettings& s, const Values& v) { s.lineHeadCharacters = v[0]; }};
        // Keys built with plain boolean() have no clear function, so the key standing alone leaves
        // them as they were.
        t["ModeExclusive"] = {boolean(&EngineSettings::modeExclusive)};
        t["SelectIsCenterIndicateOn"] = {boolean(&EngineSettings::selectIsCenterIndicateOn)};
        t["WindowSizeVariable"] = {[](EngineSettings& s, const Values& v) {
            s.windowSizeVariable = settingsNumber(v[0]) != 0;
        }};
        t["SoundGroupNumberToSkipSilent"] = {integer(&EngineSettings::soundGroupNumberToSkipSilent)};
        return t;
    }();
    return table;
}

}  // namespace

// Scans the bytes once. Spaces, tabs and commas end a token, the first '=' ends the key part, a
// later '=' is an ordinary character, and "//" ends the line. Double-byte characters are taken as
// whole pairs before any other test, so a trail byte is never tested as a separator or comment
// mark. Example: "WindowSize = 800, 600 // size" gives the key "WindowSize" and the values "800"
// and "600".
std::optional<SettingsLine> splitSettingsLine(std::string_view line) {
    std::vector<std::string> beforeEquals, afterEquals;
    bool equalsSeen = false;
    std::string token;
    auto finish = [&] {
        // Empty tokens are never stored, so runs of separators, as in "a,,b", give just "a" and
        // "b".
        if (token.empty()) return;
        (equalsSeen ? afterEquals : beforeEquals).push_back(std::move(token));
        token.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (isLead(c) && i + 1 < line.size()) {
            token.append(line.substr(i, 2));
            ++i;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            break;
        } else if (isSeparator(c)) {
            finish();
        } else if (c == '=' && !equalsSeen) {
            finish();
            equalsSeen = true;
        } else {
            token += c;
        }
    }
    finish();
    // Exactly one token must come before '='. An empty or comment-only line (zero tokens) or "Two
    // Words = 1" (two tokens) is refused. One token with no '=' at all is a key with no values,
    // which is how a key standing alone reaches clearWhenEmpty.
    if (beforeEquals.size() != 1) return std::nullopt;
    // Values past the 16th are dropped.
    if (afterEquals.size() > kMaxValues) afterEquals.resize(kMaxValues);
    return SettingsLine{std::move(beforeEquals[0]), std::move(afterEquals)};
}

int32_t settingsNumber(std::string_view text) {
    std::string copy(text);
    // Base 0 reads the base from the prefix: "0x10" gives 16, "010" gives 8, "12abc" gives 12 and
    // "abc" gives 0. "5000000000" is clamped to 2147483647.
    long long value = std::strtoll(copy.c_str(), nullptr, 0);
    // A long of the original's compiler is 32 bits: values beyond it stop at its limits.
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

void applySettingsText(std::string_view text, EngineSettings& settings) {
    for (const std::string& raw : settingsLines(text)) {
        auto line = splitSettingsLine(raw);
        if (!line) continue;
        auto it = keys().find(line->key);
        if (it == keys().end()) continue;
        const Key& key = it->second;
        // A line of an unknown key, or one with some values but fewer than needed, changes
        // nothing; only a line with no values at all runs a clear function.
        if (line->values.size() >= key.valuesNeeded) key.apply(settings, line->values);
        else if (line->values.empty() && key.clearWhenEmpty) key.clearWhenEmpty(settings);
    }
}

}  // namespace qeli::files
