// The font commands run as script text: the slot forms with their pitch and line advance, the text
// defaults, the ruby slot, and System.dat's copy of the slots.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/script_runner.h"
#include "text/font_commands.h"
#include "text/fonts.h"

namespace qeli::testing {
namespace {

// Binds the engine's own commands and the font commands into the fixture's table, and points the
// context at this test's Fonts.
class FontCommandsTest : public EngineTest {
protected:
    FontCommandsTest() {
        bindScriptCommands(table);
        EXPECT_TRUE(table.bind(text::fontCommandRows()).empty());
        context->services.fonts = &fonts;
    }
    // Built on the fixture's settings and system data, so the slots that commands set are also
    // written into system.fontSlots.
    text::Fonts fonts{settings, system};
};

// The argument count picks the form. Four arguments give height and weight; five add width; six
// give height, weight, pitch and line advance; seven give all five. Pitch and line advance default
// to the height when not given. Three or eight arguments leave the slot at its initial 24, 0, 0.
TEST_F(FontCommandsTest, SlotFormsSetPitchAndLineAdvance) {
    runScriptText(*context,
                  "DefaultFontSet(1, \"IPAGothic\", 24, 400)\n"
                  "DefaultFontSet(2, \"IPAGothic\", 24, 12, 400)\n"
                  "DefaultFontSet(3, \"IPAGothic\", 20, 700, 22, 30)\n"
                  "DefaultFontSet(4, \"IPAGothic\", 20, 10, 700, 18, 26)\n"
                  "DefaultFontSet(5, \"IPAGothic\", 20)\n"
                  "DefaultFontSet(6, \"IPAGothic\", 20, 1, 2, 3, 4, 5)\n");
    struct Case {
        int32_t slot, height, width, weight, pitch, lineAdvance;
    };
    for (Case c : {Case{1, 24, 0, 400, 24, 24}, Case{2, 24, 12, 400, 24, 12}, Case{3, 20, 0, 700, 22, 30},
                   Case{4, 20, 10, 700, 18, 26}, Case{5, 24, 0, 0, 24, 24}, Case{6, 24, 0, 0, 24, 24}}) {
        text::FontSlot s = fonts.slot(c.slot);
        EXPECT_EQ((std::array{s.height, s.width, s.weight, s.pitch, s.lineAdvance}),
                  (std::array{c.height, c.width, c.weight, c.pitch, c.lineAdvance}))
            << "slot " << c.slot;
    }
    EXPECT_EQ(fonts.slot(3).face, "IPAGothic");
}

TEST_F(FontCommandsTest, SlotNumbersOutsideTheTableChangeNothingAndReadSlotZero) {
    runScriptText(*context,
                  "DefaultFontSet(0, \"IPAMincho\", 30, 400)\n"
                  "DefaultFontSet(16, \"IPAGothic\", 12, 400)\n"
                  "DefaultFontSet(-1, \"IPAGothic\", 12, 400)\n");
    // Any slot number outside the table, including 1 << 30, reads the same as slot 0.
    for (int32_t n : {16, -1, 1 << 30}) EXPECT_EQ(fonts.slot(n), fonts.slot(0)) << n;
    EXPECT_EQ(fonts.slot(0).height, 30);
    // Slot 15 is never set, so it keeps the initial height of 24.
    EXPECT_EQ(fonts.slot(15).height, 24);
}

TEST_F(FontCommandsTest, FaceNamesKeepAtMost31Bytes) {
    runScriptText(*context, "DefaultFontSet(1, \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\", 24, 400)\n");
    // A 36-character name keeps its first 31 bytes.
    EXPECT_EQ(fonts.slot(1).face, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

TEST_F(FontCommandsTest, TextDefaults) {
    // Effect 0 is plain, and a 24-bit shadow colour is kept as given; 0x1000000 is beyond 24 bits
    // and reads as -1.
    runScriptText(*context, "DefaultFontEffect(0)\nDefaultTextShadowColor(0x123456)\nDefaultTextBorderColor(0x1000000)\n");
    EXPECT_EQ(fonts.defaults().effect, text::kPlain);
    EXPECT_EQ(fonts.defaults().shadowColour, 0x123456);
    EXPECT_EQ(fonts.defaults().borderColour, -1);
    // Effect 1 is smooth, a negative colour reads as -1, and 0xFFFFFF is kept.
    runScriptText(*context, "DefaultFontEffect(1)\nDefaultTextShadowColor(-5)\nDefaultTextBorderColor(0xFFFFFF)\n");
    EXPECT_EQ(fonts.defaults().effect, text::kSmooth);
    EXPECT_EQ(fonts.defaults().shadowColour, -1);
    EXPECT_EQ(fonts.defaults().borderColour, 0xFFFFFF);
}

TEST_F(FontCommandsTest, RubyFontSetReportsTheSlotAndSetsItOnlyWhenGiven) {
    // With no argument RubyFontSet returns the current slot; with one it sets the slot and returns
    // it.
    runScriptText(*context, "Flag[0] = RubyFontSet()\nFlag[1] = RubyFontSet(3)\nFlag[2] = RubyFontSet()\n");
    EXPECT_EQ(context->flags[0], 0);
    EXPECT_EQ(context->flags[1], 3);
    EXPECT_EQ(context->flags[2], 3);
}

TEST_F(FontCommandsTest, SlotsAreKeptInTheSystemDataAndReadBack) {
    // A negative height is stored as given, both in the slot and in the system record.
    runScriptText(*context, "DefaultFontSet(2, \"IPAMincho\", -20, 10, 700, 21, 31)\n");
    EXPECT_EQ(system.fontSlots[0].height(), 0) << "a slot the game never set is stored empty";
    ASSERT_EQ(system.fontSlots[2].height(), -20);
    // Byte 23 of the stored record holds the character set, 128.
    EXPECT_EQ(system.fontSlots[2].logFont[23], 128) << "the Shift-JIS character set";

    text::Fonts next(settings, system);
    // A second Fonts reading the same system data rebuilds an equal slot.
    next.loadStored();
    EXPECT_EQ(next.slot(2), fonts.slot(2));
    EXPECT_EQ(next.slot(0), text::FontSlot{}) << "an empty record keeps the initial slot";
}

TEST_F(FontCommandsTest, TheFontMenuGivesEverySlotItsFace) {
    // Sets the face of every slot; the slots are written to the system data too, which is why slot
    // 15 there has the initial height of 24.
    fonts.setFaceOfAllSlots("IPAMincho");
    for (int32_t n = 0; n < text::kFontSlotCount; ++n) EXPECT_EQ(fonts.slot(n).face, "IPAMincho");
    EXPECT_EQ(system.fontSlots[15].height(), 24);
}

}  // namespace
}  // namespace qeli::testing
