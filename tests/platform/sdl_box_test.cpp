// A message box's Japanese on a real X display (CTest runs this under xvfb-run, where the X core
// fonts are installed as on any desktop): the box is drawn by the engine with its Japanese face, so
// texts that differ in one character are drawn differently, full-width glyph by glyph. A face
// without Japanese draws every character as the same replacement glyph, and a box that decoded the
// text wrongly draws three narrow glyphs for each character. And the close button of a box's own
// window. Skipped without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_window.h"

namespace qeli::platform {
namespace {

struct Span {
    int left = 0;
    int top = 0;
};

class SdlBoxTest : public testing::Test {
protected:
    // SDL stays initialised until the process ends, as the window tests beside these keep it.
    static void SetUpTestSuite() { s_video = std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void SetUp() override {
        if (!s_video) GTEST_SKIP() << "no display";
    }

    // What a 640 x 240 window shows with the box drawn over it, once the box is laid out.
    static Picture drawnBox(const std::string& text) {
        WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 240, false, "qeli box test"};
        auto window = SdlWindow::create(placement, SDL_USEREVENT);
        if (!window) return {};
        window->show(true);
        window->showBox({"確認", text, BoxButtons::OkCancel, BoxIcon::Warning, false}, false);
        // Dear ImGui lays a popup out in its first frames and fades the picture behind it for a
        // sixth of a second.
        for (int frame = 0; frame < 25; ++frame) {
            SDL_PumpEvents();
            window->renderNow();
            SDL_Delay(16);
        }
        return window->readPixels();
    }

    // The leftmost column where the two pictures differ, and the top row of that difference.
    static std::optional<Span> firstDifference(const Picture& a, const Picture& b) {
        std::optional<Span> found;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                size_t i = size_t(y) * size_t(a.width) + size_t(x);
                if (a.pixels[i] == b.pixels[i]) continue;
                if (!found) found = Span{x, y};
                found->left = std::min(found->left, x);
            }
        return found;
    }

    static inline bool s_video = false;
};

TEST_F(SdlBoxTest, JapaneseIsDrawnWithTheJapaneseFace) {
    // Equal lengths, so that the three boxes have one size: the second differs in its first
    // character, the third in its fourteenth.
    Picture asked = drawnBox("セーブします。よろしいですか？");
    Picture firstDiffers = drawnBox("ロードします。よろしいですか？");
    Picture lastDiffers = drawnBox("セーブします。よろしいですね？");
    ASSERT_EQ(asked.width, 640);
    ASSERT_EQ(firstDiffers.width, 640);
    ASSERT_EQ(lastDiffers.width, 640);

    std::optional<Span> first = firstDifference(asked, firstDiffers);
    std::optional<Span> last = firstDifference(asked, lastDiffers);
    ASSERT_TRUE(first) << "different characters drawn alike: replacement glyphs";
    ASSERT_TRUE(last) << "different characters drawn alike: replacement glyphs";
    EXPECT_NEAR(first->top, last->top, kOverlayFontPixels / 2) << "one line of text";
    // Thirteen characters lie between the two differences: thirteen full widths of the face.
    double advance = (last->left - first->left) / 13.0;
    EXPECT_GT(advance, kOverlayFontPixels * 0.75);
    EXPECT_LT(advance, kOverlayFontPixels * 1.1);
}

// The close button of a box's own window answers as Escape does, and only where Escape answers.
TEST_F(SdlBoxTest, ClosingABoxsOwnWindowAnswersAsEscape) {
    for (auto [buttons, answer] : {std::pair{BoxButtons::OkCancel, std::optional(BoxAnswer::Cancel)},
                                   std::pair{BoxButtons::YesNo, std::optional<BoxAnswer>()}}) {
        WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 120, false, "確認"};
        auto window = SdlWindow::create(placement, SDL_USEREVENT);
        ASSERT_TRUE(window);
        window->showBox({"確認", "よろしいですか？", buttons, BoxIcon::Question, false}, true);
        window->renderNow();
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = window->id();
        window->handleEvent(close);
        window->renderNow();
        EXPECT_EQ(window->takeBoxAnswer(), answer) << buttonsName(buttons);
    }
}

}  // namespace
}  // namespace qeli::platform
