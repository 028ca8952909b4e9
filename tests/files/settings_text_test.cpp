/*
 * Tests the settings text format: applySettingsText applies lines of "Key=values" to an
 * EngineSettings, settingsNumber converts one value, and splitSettingsLine splits one line. Keys
 * must match in letter case, values may be separated by spaces, tabs or commas, and text after
 * "//" is dropped. A line keeps at most 1023 bytes and at most 16 values. Some keys given without
 * a value clear their switch, list keys append, and a few keys set more than one field.
 */
#include <gtest/gtest.h>

#include "files/engine_settings.h"
#include "files/settings_text.h"

namespace qeli::files {
namespace {

struct Size {
    int32_t width, height;
};

// Starts from a default EngineSettings, so a result of 640x480 shows that the text changed
// nothing.
Size windowSizeAfter(std::string_view text) {
    EngineSettings state;
    applySettingsText(text, state);
    return {state.baseWidth, state.baseHeight};
}

TEST(SettingsText, LineSplittingRules) {
    struct Case {
        const char* text;
        int32_t width, height;
    };
    // The octal case reads 01440 as 512 + 256 + 32 = 800 and 01130 as 512 + 64 + 24 = 600; the
    // hexadecimal 0x320 and 0x258 are the same 800 and 600.
    const Case cases[] = {
        {"WindowSize=800,600", 800, 600},
        {"WindowSize = 800 600", 800, 600},
        {"WindowSize\t=\t800,\t600\r\n", 800, 600},
        {"WindowSize=0x320,0x258", 800, 600},
        {"WindowSize=01440,01130", 800, 600},  // octal
        {"WindowSize=800px,600", 800, 600},      // reading stops at the first character that does not fit
        {"WindowSize 800 600 =", 640, 480},      // a second token before "=": ignored
        {"windowsize=800,600", 640, 480},        // letter case matters
        {"WindowSize=800", 640, 480},            // two values needed
        {"// WindowSize=800,600", 640, 480},
        {"WindowSize=800,600 // a comment", 800, 600},
        {"WindowSize=800,600\nWindowSize=1024,768", 1024, 768},
        {"WindowSize=800,600\0WindowSize=1024,768", 800, 600},  // the text ends at a zero byte
    };
    for (const Case& c : cases) {
        Size s = windowSizeAfter(c.text);
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
    }
}

// "09" gives 0 because the leading 0 selects octal and 9 stops the reading; values past the 32-bit
// range stop at its largest or smallest value.
TEST(SettingsText, NumbersReadLikeTheCLibrary) {
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12}, {"-7", -7}, {"+3", 3}, {"0x1F", 31}, {"010", 8}, {"09", 0},
        {"abc", 0}, {"", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (auto [text, value] : cases) EXPECT_EQ(settingsNumber(text), value) << text;
}

// After the first text the three switches are set. The second text shows that a key alone clears
// FileWriteFalseContinue and SkipDrawSmooth but leaves ModeExclusive set and HistoryRowsMargin at
// 30. A line ending in "\r\n" behaves as a bare key.
TEST(SettingsText, KeysWithoutValuesClearOnlyTheListedSwitches) {
    EngineSettings state;
    applySettingsText("FileWriteFalseContinue=1 // keep going\nModeExclusive=1\nSaveDataIntoHistoryData=0", state);
    EXPECT_EQ(state.continueWithoutWriting, 1);
    EXPECT_TRUE(state.modeExclusive);
    EXPECT_FALSE(state.saveDataIntoHistoryData);
    applySettingsText("FileWriteFalseContinue\r\nModeExclusive\r\nSaveDataIntoHistoryData=1\nSkipDrawSmooth=1\n"
                      "SkipDrawSmooth\nHistoryRowsMargin",
                      state);
    EXPECT_EQ(state.continueWithoutWriting, 0);
    EXPECT_TRUE(state.modeExclusive);
    EXPECT_TRUE(state.saveDataIntoHistoryData);
    EXPECT_FALSE(state.skipDrawSmooth);
    EXPECT_EQ(state.historyRowsMargin, 30);
}

// The list grows to {1, 2, 5} across two lines. SkipScrollSpeed keeps 4 because both 0 and -2 are
// ignored. SoundVolumeType also sets movieVolumeType, and SaveDataIntoSelectPointData sets
// selectPointSaveDataEnable.
TEST(SettingsText, ListsAppendAndOtherKeysOverride) {
    EngineSettings state;
    applySettingsText("SaveDataWithoutGraphicLayer=1,2\nSaveDataWithoutGraphicLayer=5\nSkipScrollSpeed=4\n"
                      "SkipScrollSpeed=0\nSkipScrollSpeed=-2\nSoundVolumeType=1\nSaveDataIntoSelectPointData=1",
                      state);
    EXPECT_EQ(state.saveDataWithoutGraphicLayer, (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(state.skipScrollSpeed, 4);
    EXPECT_TRUE(state.soundVolumeType);
    EXPECT_TRUE(state.movieVolumeType);
    EXPECT_TRUE(state.selectPointSaveDataEnable);
}

TEST(SettingsText, StringsKeepDoubleByteCharactersWhole) {
    EngineSettings state;
    // 0x95 0x5C is one character whose second byte is a backslash; a line ending in a double-byte
    // character ends at the CR.
    applySettingsText("SaveDataDirectory=save\nLineHeadManageCharacter=\x81\x41\x81\x42\r\nNomalCursor=a,b\n"
                      "SelectCursor=\x95\x5C\r\n",
                      state);
    // A backslash is added at the end of a folder name that has none. The second call shows that a
    // name already ending in one is not given a second backslash.
    EXPECT_EQ(state.saveFolder, "save\\");
    EXPECT_EQ(state.lineHeadCharacters, "\x81\x41\x81\x42");
    // Of the two values only the first is kept as the cursor name.
    EXPECT_EQ(state.normalCursorDefaultName, "a");
    EXPECT_EQ(state.selectCursorDefaultName, "\x95\x5C");
    applySettingsText("SaveDataDirectory=C:\\saves\\", state);
    EXPECT_EQ(state.saveFolder, "C:\\saves\\");
}

// "WindowSize=5" is 12 bytes, and with 1011 spaces the line is 1023 bytes. One more "6" is the
// 1024th byte and is cut off, which leaves only one value. Dropping the "W" keeps the "6" but
// spoils the key, and cutting the line to 1022 bytes keeps both values.
TEST(SettingsText, LongLinesKeep1023Bytes) {
    std::string line = "WindowSize=5" + std::string(1011, ' ');  // 1023 bytes
    EXPECT_EQ(windowSizeAfter(line + "6").width, 640);            // the 1024th byte is lost: one value
    EXPECT_EQ(windowSizeAfter(line.substr(1) + "6").width, 640);  // "indowSize" is no key
    EXPECT_EQ(windowSizeAfter(line.substr(0, 1022) + "6").width, 5);
    // splitSettingsLine gives no result for a line without "=" and for an empty line.
    EXPECT_FALSE(splitSettingsLine("a b"));
    EXPECT_FALSE(splitSettingsLine(""));
    auto values = splitSettingsLine("Key=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
    ASSERT_TRUE(values);
    // Eighteen values are given but only the first 16 are kept.
    EXPECT_EQ(values->values.size(), 16u);
    auto equalsInValue = splitSettingsLine("Key = a=b");
    // Only the first "=" splits the key from the value, so a later one stays inside the value.
    EXPECT_EQ(equalsInValue->values, std::vector<std::string>{"a=b"});
}

}  // namespace
}  // namespace qeli::files
