// The selector's rules: which area an input finds, how keys move the focus, and how a wait ends.
#include "interaction/selector.h"

#include <gtest/gtest.h>

#include <vector>

#include "interaction/selector_lookup.h"
#include "platform/input_messages.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "support/engine_fixture.h"
#include "support/hook_window.h"

namespace qeli::interaction {
namespace {

namespace wm = platform::wm;
namespace vk = platform::vk;
using platform::WindowMessage;

// Wraps the shared test helper so every case builds its left click the same way.
WindowMessage click(int x, int y) { return testing::leftClick(x, y); }
WindowMessage move(int x, int y) { return {wm::MouseMove, 0, platform::makePointParam(x, y)}; }
WindowMessage keyDown(int key, bool repeat = false) { return platform::keyMessage(key, true, repeat, false, 0); }
// The notch count times the platform's wheel step is narrowed to 16 bits before being shifted into
// the high half of the word parameter, so a negative count such as -1 keeps its sign bits there
// instead of spreading into the upper word.
WindowMessage wheel(int notches) {
    auto delta = static_cast<uint16_t>(static_cast<int16_t>(notches * platform::kWheelDelta));
    return {wm::MouseWheel, uintptr_t{delta} << 16, 0};
}

// Points the context's window at a HookWindow, so each selector wait reads its input from the
// queued pending messages and the cursor set on that window.
class SelectorTest : public testing::EngineTest {
protected:
    SelectorTest() { context->services.window = &window; }

    // Returns the added area by reference so a case can set flags such as disabled or
    // selectOnHover on the line that creates it.
    HitArea& rectangle(int32_t id, AreaRect rect) {
        HitArea& area = selector.addArea(id);
        selector.setRectangle(area, rect);
        return area;
    }
    // Replaces whatever was queued from an earlier wait, then returns what the wait returns: an
    // area id, or -1 when nothing is found or the wait is cancelled.
    int32_t waitFor(std::vector<WindowMessage> messages, std::optional<uint32_t> timeoutMs = 1000) {
        window.pending = std::move(messages);
        return selector.wait(timeoutMs);
    }

    testing::HookWindow window;
    Selector selector{*context};
};

// Ids 5, 1, 5, 3 are added at steps 0 to 3, so they note 50, 11, 52, 33; sorted by id with the two
// 5s kept in the order added, that reads 11, 33, 50, 52.
TEST_F(SelectorTest, AreasKeepAscendingIdOrderAndEqualIdsGoAfter) {
    // Each area notes its id and the order it was added in.
    int32_t added = 0;
    for (int32_t id : {5, 1, 5, 3}) selector.addArea(id).button = id * 10 + added++;
    std::vector<int32_t> order;
    for (const auto& area : selector.areas()) order.push_back(area->button);
    EXPECT_EQ(order, (std::vector<int32_t>{11, 33, 50, 52}));
}

// Rectangle corners are inclusive: (99, 99) is inside both 1 and 2, and the later area 2 wins.
// (150, 150) lies outside both, and the disabled area at (200, 200) is never found.
TEST_F(SelectorTest, AreaAtPointFindsTheLastHolderUnlessAnEarlierSelectsOnHover) {
    rectangle(1, {0, 0, 99, 99});
    rectangle(2, {50, 50, 149, 149});
    rectangle(3, {200, 200, 200, 200}).disabled = true;
    struct Case {
        int32_t x, y, expected;
    } cases[] = {{10, 10, 1}, {60, 60, 2}, {99, 99, 2}, {149, 149, 2}, {150, 150, -1}, {200, 200, -1}};
    for (const Case& c : cases) {
        HitArea* found = areaAt(selector.areas(), c.x, c.y);
        EXPECT_EQ(found ? found->id : -1, c.expected) << c.x << "," << c.y;
    }
    selector.areas()[0]->selectOnHover = true;
    EXPECT_EQ(areaAt(selector.areas(), 60, 60)->id, 1);
}

// The move comes first so the click lands where the cursor is; the selection is the area object
// itself, and the wait records the click as its last message.
TEST_F(SelectorTest, ClickOnTheBottomRightCornerSelectsTheRectangle) {
    rectangle(7, {10, 20, 30, 40});
    EXPECT_EQ(waitFor({move(30, 40), click(30, 40)}), 7);
    EXPECT_EQ(selector.waitStatus(), kWaitSignalled);
    EXPECT_EQ(selector.selection(), selector.areas()[0].get());
    EXPECT_EQ(selector.lastMessage(), wm::LButtonDown);
}

// With the cursor resting inside area 4 and nothing queued, the wait runs out its 300 ms and
// returns the focused area's id rather than -1. A selector with no areas returns -1.
TEST_F(SelectorTest, TimeOutReturnsTheFocusWithoutASelection) {
    rectangle(4, {0, 0, 10, 10});
    window.cursor = {5, 5};
    EXPECT_EQ(waitFor({}, 300), 4);
    EXPECT_EQ(selector.waitStatus(), kWaitTimedOut);
    EXPECT_EQ(selector.selection(), nullptr);
    EXPECT_EQ(selector.focus()->state, HighlightState::Focused);

    Selector empty(*context);
    EXPECT_EQ(empty.wait(300), -1);
}

// Area 1 takes one notch backward and area 2 two notches forward, while area 3 takes a right click
// inside its rectangle.
TEST_F(SelectorTest, MouseButtonsAndWheelMatchTheirAreas) {
    selector.setButton(selector.addArea(1), area_button::kWheelBackward);
    selector.setButton(selector.addArea(2), area_button::kWheelForward);
    HitArea& right = selector.addArea(3);
    selector.setButton(right, area_button::kRight);
    right.rect = {100, 100, 200, 200};
    struct Case {
        WindowMessage message;
        int32_t expected;
    } cases[] = {
        {wheel(-1), 1},
        {wheel(2), 2},
        {{wm::RButtonDown, 0, platform::makePointParam(150, 150)}, 3},
    };
    // Focus and selection are cleared before each case so one case's result cannot carry into the
    // next.
    for (const Case& c : cases) {
        selector.clearFocusAndSelection();
        EXPECT_EQ(waitFor({c.message}), c.expected);
        EXPECT_EQ(selector.waitStatus(), kWaitSignalled);
    }
    // A right click outside the area's rectangle selects nothing.
    selector.clearFocusAndSelection();
    waitFor({{wm::RButtonDown, 0, platform::makePointParam(10, 10)}}, 200);
    EXPECT_EQ(selector.waitStatus(), kWaitTimedOut);
}

// A held key list accepts an auto-repeated press. A plain list lets a repeat time out after 200 ms
// and selects only on a fresh press.
TEST_F(SelectorTest, AutoRepeatSelectsOnlyAcceptHeldKeyLists) {
    const int32_t control[] = {vk::Control};
    HitArea& held = selector.addArea(1);
    selector.setKeyList(held, control, true);
    EXPECT_EQ(waitFor({keyDown(vk::Control, true)}), 1);

    Selector plain(*context);
    plain.setKeyList(plain.addArea(2), control, false);
    window.pending = {keyDown(vk::Control, true)};
    plain.wait(200);
    EXPECT_EQ(plain.waitStatus(), kWaitTimedOut);
    window.pending = {keyDown(vk::Control)};
    EXPECT_EQ(plain.wait(200), 2);
    EXPECT_EQ(plain.waitStatus(), kWaitSignalled);
}

// Pressing A, C, B holds every key of the sequence but in the wrong order, so the wait times out.
TEST_F(SelectorTest, KeySequenceMatchesTheMostRecentKeysInPressOrder) {
    const int32_t keys[] = {'A', 'B', 'C', 0};
    selector.setKeySequence(selector.addArea(9), keys);
    waitFor({keyDown('A'), keyDown('C'), keyDown('B')}, 200);
    EXPECT_EQ(selector.waitStatus(), kWaitTimedOut);
    // The history goes on across waits: A, B, C completes it, an auto-repeat is no press.
    EXPECT_EQ(waitFor({keyDown('A'), keyDown('B'), keyDown('B', true), keyDown('C')}), 9);
}

// Areas stack downward 10 pixels apart, and area 2 refuses keyboard focus, so Down goes from none
// to 1 and then straight to 3.
TEST_F(SelectorTest, ListKeysMoveTheFocusAndDecideSelectsIt) {
    rectangle(1, {0, 0, 9, 9});
    rectangle(2, {0, 10, 9, 19}).noKeyboardFocus = true;
    rectangle(3, {0, 20, 9, 29});
    // Down from no focus takes the first, again passes over the one keys may not rest on.
    EXPECT_EQ(waitFor({keyDown(vk::Down), keyDown(vk::Down), keyDown(vk::Return)}), 3);
    selector.clearFocusAndSelection();
    // Up from no focus lands on area 3, and a Return flagged as auto-repeat does not select it, so
    // the wait times out and returns the focus.
    EXPECT_EQ(waitFor({keyDown(vk::Up), keyDown(vk::Return, true)}, 200), 3);
    EXPECT_EQ(selector.waitStatus(), kWaitTimedOut);
    // An area marked as the edge is selected as soon as the keys reach it.
    selector.areas()[0]->prevEdge = true;
    EXPECT_EQ(waitFor({keyDown(vk::Up)}), 1);
}

// The links form a loop a→b→c→a, and b is disabled, so moving right from a must pass over b to
// reach c.
TEST_F(SelectorTest, GridKeysFollowTheLinksPastAreasKeysMayNotReach) {
    HitArea& a = rectangle(1, {0, 0, 9, 9});
    HitArea& b = rectangle(2, {10, 0, 19, 9});
    HitArea& c = rectangle(3, {20, 0, 29, 9});
    b.disabled = true;
    a.right = &b;
    b.right = &c;
    c.left = &a;
    selector.navigationMode = kGridNavigation;
    // Without a focus any key focuses the first; Right then skips the disabled one.
    waitFor({keyDown('X'), keyDown(vk::Right)}, 200);
    EXPECT_EQ(selector.focus(), &c);
    // Numpad 4 moves left here: from c it follows c.left back to a.
    waitFor({keyDown(vk::Numpad0 + 4)}, 200);
    EXPECT_EQ(selector.focus(), &a);
}

// With tabGroups on and no area marked, Tab leaves the focus empty. Once the second area is marked
// as prevEdge, Tab focuses the third.
TEST_F(SelectorTest, TabMovesBetweenGroupsOnlyWhenThereAreGroupHeads) {
    rectangle(1, {0, 0, 9, 9});
    rectangle(2, {0, 10, 9, 19});
    rectangle(3, {0, 20, 9, 29});
    selector.tabGroups = true;
    waitFor({keyDown(vk::Tab)}, 200);
    EXPECT_EQ(selector.focus(), nullptr);
    selector.areas()[1]->prevEdge = true;
    waitFor({keyDown(vk::Tab)}, 200);
    EXPECT_EQ(selector.focus(), selector.areas()[2].get());
}

// Move, click and Return all reach the inert area, yet the wait times out and returns its id only
// as the focus.
TEST_F(SelectorTest, InertAreasTakeTheFocusButAreNeverSelected) {
    rectangle(1, {0, 0, 9, 9}).inert = true;
    EXPECT_EQ(waitFor({move(5, 5), click(5, 5), keyDown(vk::Return)}, 200), 1);
    EXPECT_EQ(selector.waitStatus(), kWaitTimedOut);
    EXPECT_EQ(selector.selection(), nullptr);
}

// Moving onto area 2, which selects on hover, ends the wait without any click.
TEST_F(SelectorTest, PointingAtASelectOnHoverAreaSelectsIt) {
    rectangle(1, {0, 0, 99, 99});
    rectangle(2, {200, 0, 299, 99}).selectOnHover = true;
    EXPECT_EQ(waitFor({move(50, 50), move(250, 50)}), 2);
    // Where the mouse already rests when the wait starts, it selects at once.
    selector.clearFocusAndSelection();
    window.cursor = {250, 50};
    const int before = window.hooksAdded;
    // The cursor already rests on the hover area, so the wait selects it before adding any hook,
    // and hooksAdded stays unchanged.
    EXPECT_EQ(waitFor({}), 2);
    EXPECT_EQ(window.hooksAdded, before);
}

// A Destroy message cancels the wait and returns -1. After requestQuit, even a click inside area 1
// cancels, and the focus is cleared as well.
TEST_F(SelectorTest, InterruptionsAndAbortNoticesCancelTheWait) {
    rectangle(1, {0, 0, 9, 9});
    window.cursor = {5, 5};
    EXPECT_EQ(waitFor({{wm::Destroy, 0, 0}}), -1);
    EXPECT_TRUE(selector.cancelled());
    EXPECT_EQ(selector.selection(), nullptr);

    context->run.requestQuit();
    EXPECT_EQ(waitFor({click(5, 5)}), -1);
    EXPECT_TRUE(selector.cancelled());
    EXPECT_EQ(selector.focus(), nullptr);
}

// An area bound to a window message number is selected by that message alone, with no rectangle
// and regardless of its disabled flag.
TEST_F(SelectorTest, WindowMessageAreasSelectEvenWhenDisabled) {
    HitArea& area = selector.addArea(6);
    selector.setMessage(area, 0x8064);
    area.disabled = true;
    EXPECT_EQ(waitFor({{0x8064, 0, 0}}), 6);
}

}  // namespace
}  // namespace qeli::interaction
