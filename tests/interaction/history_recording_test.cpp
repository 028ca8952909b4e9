// Recording pages from the text windows, run as scripts: what a page keeps of each character, the
// recorded mark that keeps a page from being recorded twice, and where the voice names go.
#include <gtest/gtest.h>

#include <string>

#include "graphics/renderer.h"
#include "interaction/interaction_commands.h"
#include "sound/sound_manager.h"
#include "support/engine_fixture.h"
#include "support/script_runner.h"
#include "support/scripted_skipping.h"
#include "text/fonts.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_windows.h"

namespace qeli::interaction {
namespace {

class HistoryRecordingTest : public testing::EngineTest {
protected:
    HistoryRecordingTest() {
        testing::bindScriptCommands(table);
        for (auto rows : {text::outputCommandRows(), text::windowCommandRows(), text::colourCommandRows(),
                          historyCommandRows()})
            EXPECT_TRUE(table.bind(rows).empty());
        context->services.renderer = &renderer;
        context->services.fonts = &fonts;
        context->services.textWindows = &windows;
        context->services.sound = &sound;
        context->services.interaction = &interaction;
        context->services.history = &interaction.history;
        context->services.reading = &skipping;
        // Text comes out whole and a full page turns by itself.
        skipping.skip = [] { return true; };
        renderer.setFrameSize(640, 480);
        graphics::LayerSet& set = renderer.newLayerSet();
        for (int32_t number : {10, 11}) {
            graphics::Layer& layer = set.create(number);
            layer.visible = true;
            // Ten full-width characters a line, four lines a page.
            text::textOf(layer).rect = {20, 30, 270, 130};
            text::textOf(layer).home();
        }
        windows.startRun();
    }

    void run(const std::string& script) { testing::runScriptText(*context, script); }
    const HistoryRing& ring() const { return interaction.history.ring; }
    void setPendingVoices(const std::string& names) { sound.voices.pendingNames = names; }

    graphics::Renderer renderer{preferences.effectLevel, files};
    text::Fonts fonts{settings, system};
    text::TextWindows windows{preferences.textSpeed, settings.lineHeadCharacters};
    sound::SoundManager sound{files, nullptr, false};
    testing::ScriptedSkipping skipping;
};

TEST_F(HistoryRecordingTest, APageKeepsEachCharacterRelativeToItsWindow) {
    run("TextColor(255)\nStrOut(\"\x82\xA0" "A\")\nLF()\nStrOut(\"B\")\nHistoryRecord(10)\n");
    ASSERT_EQ(ring().pageCount(), 1u);
    const auto& records = ring().page(0).characters;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].window, 10);
    EXPECT_EQ(records[0].kind, 3);
    EXPECT_EQ(records[0].x, 0);
    EXPECT_EQ(records[0].y, 0);
    EXPECT_EQ(records[0].character, (std::array<uint8_t, 2>{0x82, 0xA0}));
    EXPECT_EQ(records[0].colour, 255);
    EXPECT_EQ(records[1].character, (std::array<uint8_t, 2>{'A', 0}));
    EXPECT_GT(records[1].x, 0);
    EXPECT_EQ(records[2].kind, 7);  // the line break
    EXPECT_EQ(records[2].x, 0);
    EXPECT_GT(records[2].y, 0);
    EXPECT_EQ(records[3].y, records[2].y);
}

// The same windows recorded again before their text is cleared add nothing; the page feed clears
// the mark with the text, so the next page is recorded.
TEST_F(HistoryRecordingTest, APageIsRecordedOnceUntilItsWindowIsCleared) {
    run("DefaultTextWindowGroup(10, 11)\nStrOut(\"A\")\nHistoryRecord(10, 10)\nHistoryRecord(10)\nPF()\n");
    EXPECT_EQ(ring().pageCount(), 1u);
    run("StrOut(\"B\")\nPF()\nPF()\n");
    ASSERT_EQ(ring().pageCount(), 2u);
    EXPECT_EQ(ring().page(1).characters.at(0).character[0], 'B');
    // Layers that do not exist, and windows with no text, record nothing.
    run("HistoryRecord(12)\nHistoryRecord(11)\nHistoryRecord()\n");
    EXPECT_EQ(ring().pageCount(), 2u);
}

TEST_F(HistoryRecordingTest, ThePageFeedTakesTheVoiceNamesAndAPageBreakLeavesThemForTheNextPage) {
    setPendingVoices("v1.ogg\tv2.ogg");
    // Forty-five full-width characters overflow a page of four lines.
    std::string text;
    for (int i = 0; i < 45; ++i) text += "\x82\xA0";
    run("StrOut(\"" + text + "\")\nPF()\n");
    ASSERT_GE(ring().pageCount(), 2u);
    for (size_t i = 0; i < ring().pageCount(); ++i) EXPECT_EQ(ring().page(i).voiceNames, "v1.ogg\tv2.ogg") << i;
    EXPECT_EQ(sound.voices.pendingNames, "");
}

TEST_F(HistoryRecordingTest, ResetsEmptyTheRingAndForgetTheVoice) {
    for (const char* command : {"HistoryReset()", "FlagReset()"}) {
        run("StrOut(\"A\")\nPF()\n");
        setPendingVoices("v.ogg");
        sound.voices.keyWaitPassed = true;
        run(std::string(command) + "\n");
        EXPECT_TRUE(ring().empty()) << command;
        EXPECT_EQ(sound.voices.pendingNames, "") << command;
        EXPECT_FALSE(sound.voices.keyWaitPassed) << command;
    }
}

}  // namespace
}  // namespace qeli::interaction
