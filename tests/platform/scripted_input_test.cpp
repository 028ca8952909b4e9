// Scripted input in a headless run: each event reaches the game window as the window messages real
// input gives, at its virtual time, and the popup menu is picked with clicks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/headless/headless_menu.h"
#include "platform/main_thread.h"
#include "platform/scripted_input.h"
#include "platform/window_events.h"
#include "support/engine_fixture.h"

namespace qeli::platform {
namespace {

// Builds an item with the given id and text, all three flags false and no sub-items; the menu
// below marks a separator with the third flag and a greyed row with the second.
MenuItem item(uint32_t id, const char* text) { return MenuItem{id, text, false, false, false, {}}; }

// One message as the window handler received it, with the virtual time it arrived; the defaulted
// == lets whole sequences be compared.
struct Seen {
    uint64_t atMs;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Seen&) const = default;
};

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::installHeadlessBackend();
        createGameWindow({0, 0, 640, 480, false, ""});
        // Every message is recorded; a right-button down also opens the popup menu at its point,
        // but only when a test has set one.
        setWindowMessageHandler([this](const WindowMessage& m) {
            seen.push_back({elapsedMs(), m.message, m.wParam, m.lParam});
            if (m.message == wm::RButtonDown && !menu.empty()) openPopupMenu(menu, pointParamX(m.lParam), pointParamY(m.lParam));
        });
    }
    // The handler captures this, so it is cleared before the fixture goes away.
    void TearDown() override { setWindowMessageHandler({}); }

    static InputEvent event(uint64_t at, InputKind kind) {
        InputEvent e;
        e.timeMs = at;
        e.kind = kind;
        return e;
    }
    void play(std::vector<InputEvent> events, uint32_t forMs = 10'000) {
        // A shot is recorded as message 0 with the name's length as wParam (3 for "abc"), so shots
        // show up in the same sequence as the messages.
        ScriptedInputPlayer player(InputScript{std::move(events), {}}, [this](const std::string& name) {
            seen.push_back({elapsedMs(), 0, name.size(), 0});
        });
        // The player lives only for this call, so the sleep, 10 s by default, must outlast the
        // last event's time for every event to be played.
        sleepMs(forMs);
    }

    std::vector<Seen> seen;
    Menu menu;
};

TEST_F(ScriptedInputTest, KeysAndClicksAreTheMessagesOfRealInputAtTheirTimes) {
    auto down = event(100, InputKind::Down);
    down.virtualKey = 0x12;  // Alt held: Enter becomes a system key
    auto key = event(100, InputKind::Key);
    key.virtualKey = 0x0D;
    auto up = event(150, InputKind::Up);
    up.virtualKey = 0x12;
    auto click = event(200, InputKind::Click);
    click.x = 30;
    click.y = 40;
    auto again = event(250, InputKind::RightClick);
    again.x = 30;
    again.y = 40;
    auto wheel = event(300, InputKind::Wheel);
    wheel.notches = -2;
    auto text = event(400, InputKind::Text);
    text.text = "aあ";
    auto shot = event(500, InputKind::Shot);
    shot.text = "abc";
    play({down, key, up, click, again, wheel, text, shot});

    const intptr_t point = makePointParam(30, 40);
    // Key downs and ups carry the standard lParam: a repeat count of 1, with bits 30 and 31 also
    // set on release (0xC0000001). The wheel's high word 0xFF10 is -240, which is two notches of
    // 120 downward.
    std::vector<Seen> expected = {
        {100, wm::SysKeyDown, 0x12, 0x00000001},
        {100, wm::SysKeyDown, 0x0D, 0x00000001},
        {100, wm::SysKeyUp, 0x0D, static_cast<intptr_t>(0xC0000001u)},
        {150, wm::SysKeyUp, 0x12, static_cast<intptr_t>(0xC0000001u)},
        {200, wm::MouseMove, 0, point},
        {200, wm::LButtonDown, MK_LBUTTON, point},
        {200, wm::LButtonUp, 0, point},
        {250, wm::RButtonDown, MK_RBUTTON, point},  // no move: the pointer is there already
        {250, wm::RButtonUp, 0, point},
        {300, wm::MouseWheel, uintptr_t{0xFF10} << 16, point},
        {400, wm::Char, 'a', 1},
        {400, wm::Char, 0x82, 1},  // あ in Shift-JIS: lead byte, then trail byte
        {400, wm::Char, 0xA0, 1},
        {500, 0, 3, 0},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptedInputTest, PointsOfTheGameScreenGoThroughThePictureRectangle) {
    std::vector<uint32_t> frame(640 * 480);
    // The 640×480 picture is shown at (320, 60) scaled to 1280×960, twice its size, so game point
    // (100, 200) reaches the window at (320 + 200, 60 + 400).
    presentFrame({frame.data(), 640, 480}, {320, 60, 1280, 960});
    auto click = event(10, InputKind::Move);
    click.x = 100;
    click.y = 200;
    play({click});
    // A move gives a single MouseMove and no button messages.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].lParam, makePointParam(320 + 200, 60 + 400));
}

TEST_F(ScriptedInputTest, TheMenuIsPickedWithClicksAndKeepsThemFromTheGame) {
    menu = {item(1, "first"), MenuItem{0, "", false, false, true, {}}, MenuItem{2, "greyed", false, true, false, {}},
            MenuItem{0, "sub", false, false, false, {item(31, "inner"), item(32, "second inner")}}};
    auto open = [&](uint64_t at) {
        auto e = event(at, InputKind::RightClick);
        e.x = 100;
        e.y = 100;
        return e;
    };
    auto click = [&](uint64_t at, int x, int y) {
        auto e = event(at, InputKind::Click);
        e.x = x;
        e.y = y;
        return e;
    };
    // Rows from y 100: first 100-119, separator 120-127, greyed 128-147, sub 148-167; the sub-menu
    // opens at x 300 level with its row: inner 148-167, second inner 168-187.
    play({open(10), click(20, 150, 130), click(30, 150, 150), click(40, 350, 170),  // greyed, sub, second inner
          open(50), click(60, 50, 50),                                              // outside: closed
          open(70), click(80, 150, 105)});                                          // first
    std::vector<std::pair<uint32_t, uintptr_t>> toGame;
    // Moves and the right-button downs that open the menu are dropped. What remains is all the
    // game sees of the menu: the clicks on the greyed row, on the sub row and outside the menu
    // give no message of their own.
    for (const Seen& s : seen)
        if (s.message != wm::MouseMove && s.message != wm::RButtonDown) toGame.push_back({s.message, s.wParam});
    std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {wm::EnterMenuLoop, 1}, {wm::ExitMenuLoop, 1}, {wm::Command, 32},
        {wm::EnterMenuLoop, 1}, {wm::ExitMenuLoop, 1},
        {wm::EnterMenuLoop, 1}, {wm::ExitMenuLoop, 1}, {wm::Command, 1},
    };
    EXPECT_EQ(toGame, expected) << "no button message reaches the game while the menu is open";
}

TEST_F(ScriptedInputTest, EscapeStepsBackOutOfTheMenu) {
    HeadlessMenu headless;
    headless.open({MenuItem{0, "sub", false, false, false, {item(5, "inner")}}}, 0, 0);
    // A click on the sub row at (10, 10) opens its sub-menu kWidth to the right and leaves the
    // menu open.
    EXPECT_FALSE(headless.click(10, 10).closed);
    EXPECT_TRUE(headless.contains(HeadlessMenu::kWidth + 10, 10)) << "the sub-menu is open";
    // The first Escape closes only the sub-menu; the second closes the menu itself.
    EXPECT_FALSE(headless.escape().closed);
    EXPECT_FALSE(headless.contains(HeadlessMenu::kWidth + 10, 10));
    EXPECT_TRUE(headless.escape().closed);
    EXPECT_FALSE(headless.isOpen());
}

TEST_F(ScriptedInputTest, AnswersGoToTheNextBoxesInOrder) {
    // The queued answers go to boxes in the order the boxes are shown; the callback is empty
    // because no shots are taken.
    ScriptedInputPlayer player(InputScript{{}, {BoxAnswer::Retry, BoxAnswer::Yes}}, {});
    EXPECT_EQ(showMessageBox("c", "t", BoxButtons::RetryCancel, BoxIcon::None), BoxAnswer::Retry);
    EXPECT_EQ(showMessageBox("c", "t", BoxButtons::Ok, BoxIcon::None), BoxAnswer::Ok) << "Yes does not fit: used up";
    EXPECT_EQ(showMessageBox("c", "t", BoxButtons::YesNo, BoxIcon::None), BoxAnswer::No) << "the policy again";
    // Clears the record of boxes shown so that it does not carry into later tests.
    clearShownMessageBoxes();
}

}  // namespace
}  // namespace qeli::platform
