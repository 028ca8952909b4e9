// The text box: editing a line of Shift-JIS a whole character at a time, the commands as scripts run
// them, the box drawn over the picture, and StrIn reading back a layer's text.
#include <gtest/gtest.h>

#include "graphics/renderer.h"
#include "platform/virtual_keys.h"
#include "support/engine_fixture.h"
#include "support/script_runner.h"
#include "text/fonts.h"
#include "text/line_edit.h"
#include "text/message_commands.h"
#include "text/text_box.h"

namespace qeli::text {
namespace {

#define A "\x82\xA0"       // あ
#define I "\x82\xA2"       // い
#define EQUALS "\x81\x81"  // ＝, whose trail byte is also a lead byte

void type(LineEdit& edit, std::string_view bytes) {
    for (char byte : bytes) edit.typeByte(static_cast<uint8_t>(byte));
}

TEST(LineEdit, EditsWholeCharacters) {
    LineEdit edit;
    type(edit, A "b" EQUALS "c");
    EXPECT_EQ(edit.text(), A "b" EQUALS "c");
    edit.backspace();
    edit.backspace();
    EXPECT_EQ(edit.text(), A "b");
    edit.moveHome(false);
    edit.deleteForward();
    EXPECT_EQ(edit.text(), "b");
    // Control bytes (Enter, Escape, Backspace as a character) type nothing.
    type(edit, "\r\x1b\b");
    EXPECT_EQ(edit.text(), "b");
}

TEST(LineEdit, CaretStepsOverDoubleByteCharactersAndSelectionIsReplaced) {
    LineEdit edit;
    edit.setText(EQUALS EQUALS "x");
    edit.moveLeft(false);
    EXPECT_EQ(edit.caret(), 4u);
    edit.moveLeft(true);
    edit.moveLeft(true);
    EXPECT_EQ(edit.selectionBegin(), 0u);
    EXPECT_EQ(edit.selectionEnd(), 4u);
    type(edit, I);
    EXPECT_EQ(edit.text(), I "x");
    EXPECT_EQ(edit.caret(), 2u);

    edit.moveHome(false);
    edit.moveEnd(true);
    edit.moveLeft(false);  // from a selection: to its start
    EXPECT_EQ(edit.caret(), 0u);
    edit.placeCaret(1);  // inside い: its start
    EXPECT_EQ(edit.caret(), 0u);
}

// A renderer composing on demand over one blue layer, the fonts and the box, and the commands.
class TextBoxTest : public testing::EngineTest {
protected:
    TextBoxTest() {
        testing::bindScriptCommands(table);
        EXPECT_TRUE(table.bind(textBoxCommandRows()).empty());
        context->services.renderer = &renderer;
        context->services.fonts = &fonts;
        context->services.textBox = &box;
        renderer.setGlyphSource(&fonts);
        renderer.setOverlay(&box);
        renderer.setFrameSize(320, 240);
        renderer.attach({[](const graphics::Surface&, const graphics::Rect&) {}, true});
        graphics::LayerSet& set = renderer.newLayerSet();
        graphics::Layer& layer = set.create(1);
        graphics::Surface picture;
        picture.create(320, 240);
        picture.fill(kBlue);
        layer.setGraphic("blue", "", std::move(picture));
        layer.visible = true;
        set.invalidateAll();
    }

    uint32_t pixel(int32_t x, int32_t y) {
        graphics::LayerLock lock(renderer.lock());
        return renderer.currentFrame().pixel(x, y) & 0xFFFFFF;
    }
    // The count of pixels of `colour` inside a rectangle of the frame.
    int count(graphics::Rect r, uint32_t colour) {
        graphics::LayerLock lock(renderer.lock());
        const graphics::Surface& frame = renderer.currentFrame();
        int found = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) found += (frame.pixel(x, y) & 0xFFFFFF) == colour;
        return found;
    }

    static constexpr uint32_t kBlue = 0x2040C0;
    graphics::Renderer renderer{preferences.effectLevel, files};
    Fonts fonts{settings, system};
    TextBox box{fonts};
};

TEST_F(TextBoxTest, TheBoxIsDrawnOverThePictureWithItsSelection) {
    testing::runScriptText(*context, "TextBoxSet(20, 20, 200, 32, 16776960)\nTextBoxStringSet(\"AB\")\n");
    const graphics::Rect inBox{20, 20, 220, 52};
    const uint32_t blue = pixel(300, 200);
    const uint32_t yellow = 0xFFFF00;
    // The picture shows through; the text and the caret are in the text colour.
    EXPECT_EQ(count(inBox, 0xFFFFFF), 0);
    EXPECT_GT(count(inBox, yellow), 20);
    EXPECT_EQ(pixel(200, 40), blue);

    box.editKey(platform::vk::Home, true);
    EXPECT_GT(count(inBox, 0xFFFFFF), 100);
    EXPECT_EQ(pixel(200, 40), blue);

    testing::runScriptText(*context, "TextBoxDelete()\n");
    EXPECT_EQ(count(inBox, blue), 200 * 32);
}

TEST_F(TextBoxTest, ASecondSetLeavesOneEmptyBoxAndAnEmptyBoxReadsAsAnEmptyString) {
    testing::runScriptText(*context, "TextBoxSet(20, 20, 200, 32)\nTextBoxStringSet(\"AB\")\n"
                                     "TextBoxSet(20, 100, 200, 32, 16777215)\nString[1] = \"x\"\n"
                                     "String[1] = TextBoxStringGet()\n");
    ASSERT_TRUE(context->strings[1]);
    EXPECT_EQ(*context->strings[1], "");
    EXPECT_EQ(count({20, 20, 220, 52}, pixel(300, 200)), 200 * 32);
    box.typeByte('Z');
    testing::runScriptText(*context, "String[2] = TextBoxStringGet()\nTextBoxDelete()\nString[3] = TextBoxStringGet()\n");
    EXPECT_EQ(*context->strings[2], "Z");
    EXPECT_EQ(*context->strings[3], "");
    EXPECT_FALSE(box.typeByte('Z'));
}

TEST_F(TextBoxTest, StrInReadsCharactersAndImageGlyphsAsMarkup) {
    {
        graphics::LayerLock lock(renderer.lock());
        graphics::Layer& layer = renderer.layers()->create(5);
        auto add = [&](graphics::SpriteType type, std::string text, int32_t cell) {
            auto sprite = std::make_unique<graphics::Sprite>();
            sprite->type = type;
            sprite->text = std::move(text);
            sprite->character = cell;
            layer.addSprite(sprite);
        };
        add(graphics::SpriteType::Glyph, A, 0);
        add(graphics::SpriteType::Glyph, I, 0);
        add(graphics::SpriteType::GraphicFontGlyph, "", 12);
        add(graphics::SpriteType::TextCursor, "", 3);
        add(graphics::SpriteType::FontGlyph, "", 0);
    }
    testing::runScriptText(*context, "String[1] = StrIn(5)\nString[2] = \"x\"\nString[2] = StrIn(7)\n");
    EXPECT_EQ(*context->strings[1], A I "@g(12)@o(0)");
    EXPECT_EQ(*context->strings[2], "");
}

}  // namespace
}  // namespace qeli::text
