// Message text in a text window, run as scripts in virtual time: layout (wrapping, the line-head
// rule, new lines, page breaks, markup), the character delay and what hurries it on, already-read
// text, and the colour and speed commands.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "support/engine_fixture.h"
#include "support/hook_window.h"
#include "support/files_helpers.h"
#include "support/script_runner.h"
#include "text/font_commands.h"
#include "text/fonts.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_output.h"
#include "text/text_windows.h"

namespace qeli::text {
namespace {

using graphics::Layer;
using graphics::SpriteType;
using Point = std::pair<int32_t, int32_t>;

// Shift-JIS characters the tests write with.
#define A "\x82\xA0"      // あ
#define STOP "\x81\x42"   // 。
#define CLOSE "\x81\x76"  // 」
#define SPACE "\x81\x40"  // full-width space

std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

class TextOutputTest : public testing::EngineTest {
protected:
    TextOutputTest() {
        testing::bindScriptCommands(table);
        for (auto rows : {outputCommandRows(), windowCommandRows(), colourCommandRows(), fontCommandRows()})
            EXPECT_TRUE(table.bind(rows).empty());
        context->services.renderer = &renderer;
        context->services.fonts = &fonts;
        context->services.textWindows = &windows;
        context->services.window = &gameWindow;
        renderer.wakeOnFrame(context->wake);
        renderer.setFrameSize(640, 480);
        renderer.attach({[](const graphics::Surface&, const graphics::Rect&) {}, true});
        renderer.start();
        graphics::LayerSet& set = renderer.newLayerSet();
        window = &set.create(10);
        window->visible = true;
        // Ten full-width characters a line (wrapping once the cursor reaches 226), four lines a page.
        textOf(*window).rect = {0, 0, 250, 100};
        textOf(*window).home();
        windows.startRun();
    }
    ~TextOutputTest() override { renderer.stop(); }

    // Where each glyph of the window was placed, in order.
    std::vector<Point> glyphs() const {
        std::vector<Point> points;
        for (const auto& sprite : window->sprites())
            if (sprite->type == SpriteType::Glyph) points.emplace_back(sprite->x, sprite->y);
        return points;
    }
    // Milliseconds of virtual time the script took.
    uint64_t timed(const std::string& script) {
        const uint64_t start = platform::elapsedMs();
        testing::runScriptText(*context, script);
        return platform::elapsedMs() - start;
    }
    // As the game window counts a click and passes it to the wait's hooks.
    void click() {
        ++interaction.input.leftPresses;
        gameWindow.deliver(testing::leftClick(320, 240));
        context->wake.wake();
    }
    void clickAt(uint64_t elapsed) {
        m_clicker = std::make_unique<platform::Ticker>(platform::TickOrder::Input, 10, [this, elapsed] {
            if (m_clicked || platform::elapsedMs() < elapsed) return;
            m_clicked = true;
            click();
        });
    }

    testing::HookWindow gameWindow;
    graphics::Renderer renderer{preferences.effectLevel, files};
    Fonts fonts{settings, system};
    TextWindows windows{preferences.textSpeed, settings.lineHeadCharacters};
    Layer* window = nullptr;

private:
    std::unique_ptr<platform::Ticker> m_clicker;
    bool m_clicked = false;
};

TEST_F(TextOutputTest, WrapsAtTheRightEdgeAndKeepsClosingMarksOffTheLineHead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Point> expected;  // of the glyphs from the tenth on
        std::string lineHead = files::EngineSettings().lineHeadCharacters;
    };
    const Case cases[] = {
        {"plain wrap", repeated(A, 11), {{216, 0}, {0, 24}}},
        // The full stop hangs at the end of the line it would have left.
        {"full stop hangs", repeated(A, 10) + STOP A, {{216, 0}, {240, 0}, {0, 24}}},
        // A full stop followed by a closing bracket: neither may start the line, both move down.
        {"stop and bracket", repeated(A, 10) + STOP CLOSE, {{216, 0}, {0, 24}, {24, 24}}},
        // Full-width spaces after a hanging character go with it (when they may start a line).
        {"spaces after it", repeated(A, 10) + STOP SPACE SPACE A, {{216, 0}, {240, 0}, {0, 24}}, STOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.lineHeadCharacters = c.lineHead;
        testing::runScriptText(*context, "PF()\nStrOutNW(\"" + c.text + "\")\n");
        std::vector<Point> points = glyphs();
        ASSERT_GE(points.size(), 9u);
        EXPECT_EQ(std::vector<Point>(points.begin() + 9, points.end()), c.expected);
    }
}

// An image font of one cell, 40 pixels wide and 30 high: wider and higher than a character.
graphics::Surface wideImageFont() {
    graphics::Surface font;
    font.create(40, 30);
    std::vector<uint8_t> table(graphics::kCellRecordSize, 0);
    table[8] = 40;
    table[12] = 30;
    font.loadCellTable(table);
    return font;
}

TEST_F(TextOutputTest, MarkupPlacesRubyKeepsWordsTogetherAndAdvancesPastImageGlyphs) {
    fonts.setImageFont(ImageFont::Graphic, wideImageFont());
    struct Case {
        const char* name;
        std::string text;
        std::vector<Point> expected;  // every glyph and image glyph, in order of placing
    };
    const Case cases[] = {
        // "かな" measures 48 in slot 0: centred over the two characters before the cursor.
        {"ruby", A A A "@r(2,\x82\xA9\x82\xC8)" A, {{0, 0}, {24, 0}, {48, 0}, {24, -24}, {48, -24}, {72, 0}}},
        {"keep together", repeated(A, 8) + "@m(3)" A A A, {{168, 0}, {0, 24}, {24, 24}, {48, 24}}},
        {"image glyph", A A "@gf(0)" A, {{0, 0}, {24, 0}, {48, 0}, {88, 0}}},
        // At the edge the image glyph wraps with its own height, which exceeds the line advance.
        {"image glyph wraps", repeated(A, 9) + "@gf(0)" A, {{192, 0}, {216, 0}, {0, 30}}},
        {"no such cell", "@gf(3)" A, {{24, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::runScriptText(*context, "PF()\nStrOutNW(\"" + c.text + "\")\n");
        std::vector<Point> points;
        for (const auto& sprite : window->sprites())
            if (graphics::isGlyph(sprite->type)) points.emplace_back(sprite->x, sprite->y);
        if (points.size() > c.expected.size()) points.erase(points.begin(), points.end() - long(c.expected.size()));
        EXPECT_EQ(points, c.expected);
    }
}

TEST_F(TextOutputTest, TextsGoToTheirWindowsAndNamesAreCentred) {
    Layer& name = renderer.layers()->create(11);
    Layer& other = renderer.layers()->create(12);
    auto placed = [](const Layer& layer) {
        std::vector<Point> points;
        for (const auto& sprite : layer.sprites()) points.emplace_back(sprite->x, sprite->y);
        return points;
    };
    EXPECT_EQ(timed("NameWindowSet(11, 0, 0, 200, 24)\nNameOut(\"" A A "\")\n"), 0u);
    EXPECT_EQ(placed(name), (std::vector<Point>{{76, 0}, {100, 0}})) << "48 wide, centred in 200";

    // A window number that names no layer: the single text goes to the window last found, a pair's
    // text counts as shown, and the centred form says so in a box.
    testing::runScriptText(*context, "TextWindowSet(12)\nTextWindowSet(40)\nStrOutNW(\"" A "\")\n"
                                     "StrOutNWC(10, \"" A "\", 41, \"" A A "\")\nStrOut(10, \"" A "\", 12, \"" A "\")\n");
    EXPECT_EQ(placed(other).size(), 2u);
    EXPECT_EQ(glyphs().size(), 2u);
    ASSERT_EQ(platform::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::shownMessageBoxes()[0].request.caption, "No Graphic Layer");
}

TEST_F(TextOutputTest, NewLinesAfterAWrapAddOneEmptyLine) {
    testing::runScriptText(*context, "StrOutNW(\"" + repeated(A, 10) + "\")\nLF()\nLF()\nStrOutNW(\"" A "\")\n");
    EXPECT_EQ(glyphs().back(), Point(0, 48)) << "the wrap made line 2, the second LF line 3";
    int markers = 0;
    for (const auto& sprite : window->sprites()) markers += sprite->type == SpriteType::TextCursor;
    EXPECT_EQ(markers, 1);
}

TEST_F(TextOutputTest, AWindowWithoutRectangleNeverWrapsNorPages) {
    textOf(*window).rect = {};
    textOf(*window).home();
    EXPECT_EQ(timed("StrOutNW(\"" + repeated(A, 60) + "\")\n"), 0u);
    EXPECT_EQ(glyphs().back(), Point(59 * 24, 0));
    EXPECT_FALSE(textOf(*window).pageFull);
}

TEST_F(TextOutputTest, PositionsAtTheEndsOfTheIntegerRangeWrapAround) {
    // Every line fills the page here: the player turns each one.
    platform::Ticker clicks(platform::TickOrder::Input, 50, [this] { click(); });
    testing::runScriptText(*context,
                           "DefaultFontSet(0, \"\", 24, 400, 2147483647, 2147483647)\n"
                           "GraphicTextRect(10, 2147483600, 2147483600, 2147483647, 2147483647)\n"
                           "StrOutNWC(\"" A A "@r(2,\x82\xA9)@m(3)" A "\")\nLF()\nLF()\nStrOutNW(\"" A "\")\n");
    EXPECT_EQ(glyphs().size(), 1u) << "each line fills a page of its own";
}

TEST_F(TextOutputTest, AFullPageWaitsForTheClickAndStartsAfresh) {
    clickAt(5000);
    EXPECT_EQ(timed("StrOutNW(\"" + repeated(A, 41) + "\")\n") / 100, 50u);
    EXPECT_EQ(glyphs(), (std::vector<Point>{{0, 0}})) << "the page was fed: the 41st character starts the next";
}

TEST_F(TextOutputTest, ATextCutShortByARestartDoesNotHoldThePictureInTheNextRun) {
    platform::Ticker restart(platform::TickOrder::Input, 1000, [this] { context->run.requestRestart(); });
    testing::runScriptText(*context, "TextSpeedSet(0)\nStrOut(\"" + repeated(A, 50) + "\")\n");
    ASSERT_EQ(glyphs().size(), 1u) << "the restart ended the page break's wait, and the run after one more character";
    EXPECT_TRUE(renderer.drawStopped());
    startRun(*context);
    EXPECT_FALSE(renderer.drawStopped());
}

TEST_F(TextOutputTest, HiddenWindowsComeBackAtTheClick) {
    bool hiddenMeanwhile = false;
    platform::Ticker look(platform::TickOrder::Input, 100, [&] { hiddenMeanwhile |= !window->visible; });
    clickAt(300);
    EXPECT_EQ(timed("DefaultTextWindowGroup(10, 77)\nTextWindowInvisible()\n"), 300u);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(window->visible);
}

TEST_F(TextOutputTest, EachCharacterWaitsTheTextSpeedUnlessHurried) {
    EXPECT_EQ(timed("StrOut(\"" + repeated(A, 5) + "\")\n"), 5u * 30);
    EXPECT_EQ(timed("StrOutNW(\"" + repeated(A, 5) + "\")\nTextSpeedSet(0)\nStrOut(\"" A A "\")\n"
                    "TextSpeedSet(-5)\nStrOut(\"" A "\")\n"), 0u);
    EXPECT_EQ(glyphs().size(), 13u);

    // With skipping allowed, a click while the text appears brings the rest at once.
    windows.setTextSpeed(50);
    testing::writeFile("hurried.txt", "StrOut(\"" + repeated(A, 20) + "\")\n");
    script::loadScript(*context, "hurried.txt");
    context->top()->skipLevel = 1;
    clickAt(platform::elapsedMs() + 120);
    const uint64_t start = platform::elapsedMs();
    script::run(*context);
    EXPECT_EQ(platform::elapsedMs() - start, 120u) << "the click ends the third character's delay, and the rest wait none";
}

TEST_F(TextOutputTest, TheWheelDuringTheDelayCountsAsDecide) {
    testing::writeFile("wheel.txt", "StrOut(\"" + repeated(A, 10) + "\")\n");
    script::loadScript(*context, "wheel.txt");
    context->top()->skipLevel = 1;
    platform::Ticker wheel(platform::TickOrder::Input, 10, [this] {
        if (platform::elapsedMs() == 40) interaction.input.wheelTotal -= 1;
    });
    const uint64_t start = platform::elapsedMs();
    script::run(*context);
    EXPECT_EQ(platform::elapsedMs() - start, 60u);
    EXPECT_EQ(interaction.input.decidePresses, 1u);
}

TEST_F(TextOutputTest, AlreadyReadTextIsShownWholeAndColoured) {
    const std::string script =
        "AlreadyNoWaitModeSet(1)\nTextAlreadyColor(0x808080)\nagain\nPF()\nStrOut(\"" + repeated(A, 8) +
        "\")\nFlag[1] = Flag[1] + 1\nIf (Flag[1] < 2) { ScriptJump(again) }\n";
    EXPECT_EQ(timed(script), 8u * 30) << "only the first time is the text read character by character";
    EXPECT_FALSE(renderer.drawStopped());
    for (const auto& sprite : window->sprites()) EXPECT_EQ(sprite->textAttributes[1], 0x808080);
    EXPECT_EQ(textOf(*window).colours.text, 0xFFFFFF) << "the window keeps its own colour";
}

TEST_F(TextOutputTest, ColourCommandsTakeTheirForms) {
    testing::runScriptText(*context,
                           "Flag[1] = RGB(255, 0, 0)\nFlag[2] = RGB(0xFF0000)\nFlag[3] = RGB(1, 2)\n"
                           "TextColor(0x123456)\nTextShadowColor(10, 0x1000000)\nTextBorderColor(0x00FF00)\n"
                           "Flag[4] = TextSpeedGet()\nAutoSpeedSet(700)\nFlag[5] = AutoSpeedGet()\n");
    EXPECT_EQ(context->flags[1], 0x0000FF);
    EXPECT_EQ(context->flags[2], 0x0000FF);
    EXPECT_EQ(context->flags[3], 0);
    EXPECT_EQ(context->flags[4], 30);
    EXPECT_EQ(context->flags[5], 700);
    TextColours colours = textOf(*window).colours;
    EXPECT_EQ(colours.text, 0x123456);
    EXPECT_EQ(colours.shadow, -1) << "a value that is no colour means the default";
    EXPECT_EQ(colours.border, 0x00FF00);

    testing::runScriptText(*context, "TextColor(0x1000000)\n");
    EXPECT_EQ(textOf(*window).colours.text, -1);
    testing::runScriptText(*context, "TextColorFromGlobalFlag(5)\n");
    EXPECT_EQ(textOf(*window).colours.text, 5) << "one parameter is the colour itself";
    testing::runScriptText(*context, "TextColorFromGlobalFlag(10, 5)\n");
    EXPECT_EQ(uint32_t(textOf(*window).colours.text), 0xFF000005u);
}

}  // namespace
}  // namespace qeli::text
