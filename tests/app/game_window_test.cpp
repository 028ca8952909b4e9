// The game window's own logic with the headless backend: menu marks and commands, input counting,
// hooks, the close question, full screen and its letterbox, resizing, the cursor's auto-hide and the
// slot entries of the Save and Load menus.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/game_host.h"
#include "app/game_messages.h"
#include "app/main_window.h"
#include "app/popup_menu.h"
#include "app/window_geometry.h"
#include "app/window_title.h"
#include "platform/clock.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "saved/slot_file.h"
#include "support/engine_fixture.h"

namespace qeli::app {
namespace {

namespace wm = platform::wm;

// Records every message it is handed and always answers 0; tests read messages to see what the
// window announced to its hooks.
class RecordingHook : public classWindowMessageHook {
public:
    intptr_t messageHandler(uint32_t message, uintptr_t, intptr_t) override {
        messages.push_back(message);
        return 0;
    }
    std::vector<uint32_t> messages;
};

class GameWindowTest : public testing::EngineTest {
protected:
    // Earlier message boxes are cleared so each test's box checks start from an empty list; the
    // window is placed for a 1920 x 1080 screen before it is created.
    GameWindowTest() {
        testing::installHeadlessBackend();
        platform::clearShownMessageBoxes();
        window = std::make_unique<classMainWindow>(*context, interaction, display);
        window->placeForGame(1920, 1080);
        window->createWindow();
    }
    ~GameWindowTest() override {
        // Queued main-thread calls are run after destruction so none is left over for the next
        // test.
        window->destroyWindow();
        platform::runQueuedMainThreadCalls();
    }

    // Feeds one message straight into the window procedure, then runs the main-thread calls it
    // queued, so effects that go through the queue are visible when send returns.
    intptr_t send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        intptr_t result = window->windowProcedure(message, wParam, lParam);
        platform::runQueuedMainThreadCalls();
        return result;
    }
    // InitMenuPopup is sent first so marks and grey states are brought up to date before the item
    // is looked up.
    const platform::MenuItem& item(uint32_t id) {
        send(wm::InitMenuPopup);
        const platform::MenuItem* found = platform::findMenuItem(window->popupMenu(), id);
        EXPECT_TRUE(found) << id;
        return *found;
    }

    std::unique_ptr<classMainWindow> window;
};

// Bit 30 of a key message's lParam, which marks a key that was already down, as on an auto-repeat.
constexpr intptr_t kKeyRepeat = intptr_t{1} << 30;

TEST_F(GameWindowTest, MenuMarksFollowTheStateAndCommandsChangeIt) {
    send(wm::Command, menu_id::TextFast);
    EXPECT_EQ(preferences.textSpeed, 1);
    EXPECT_TRUE(item(menu_id::TextFast).checked);
    EXPECT_FALSE(item(menu_id::TextNormal).checked);
    // A speed the menu does not offer checks the range it falls in.
    preferences.textSpeed = 45;
    EXPECT_TRUE(item(menu_id::TextNormal).checked);
    preferences.textSpeed = 0;
    EXPECT_TRUE(item(menu_id::TextNoWait).checked);

    // EffectSpeed stores effect level 0 and TransitionOff stores a transition skip of 1; the marks
    // are read back through item(), which refreshes the menu each time.
    send(wm::Command, menu_id::EffectSpeed);
    EXPECT_EQ(preferences.effectLevel, 0);
    EXPECT_TRUE(item(menu_id::EffectSpeed).checked);
    send(wm::Command, menu_id::TransitionOff);
    EXPECT_EQ(preferences.transitionSkip, 1);
    EXPECT_TRUE(item(menu_id::TransitionOff).checked);
    EXPECT_FALSE(item(menu_id::TransitionOn).checked);

    // Saving and loading are off until the game allows them; skipping needs a skip level.
    EXPECT_TRUE(item(menu_id::Save).greyed);
    EXPECT_TRUE(item(menu_id::Load).greyed);
    EXPECT_TRUE(item(menu_id::Skip).greyed);
    interaction.modes.saveEnable = 1;
    EXPECT_FALSE(item(menu_id::Save).greyed);
    EXPECT_TRUE(item(menu_id::Windowed).checked);
    EXPECT_FALSE(item(menu_id::FullScreen).checked);
}

TEST_F(GameWindowTest, ModeCommandsToggleAndEndTheRunningWait) {
    RecordingHook hook;
    ASSERT_TRUE(window->addHook(&hook));
    // Each AutoPlay command flips the mode; the first also hands every hook wm::Destroy, the
    // notice that ends a running wait.
    send(wm::Command, menu_id::AutoPlay);
    EXPECT_EQ(interaction.modes.autoMode, 1);
    EXPECT_EQ(hook.messages, std::vector<uint32_t>{wm::Destroy});
    send(wm::Command, menu_id::AutoPlay);
    EXPECT_EQ(interaction.modes.autoMode, 0);

    // Cancel leaves restart at 0; only an Ok answer sets it to 1.
    platform::queueMessageBoxAnswer(platform::BoxAnswer::Cancel);
    send(wm::Command, menu_id::ReturnToTitle);
    EXPECT_EQ(context->run.restart, 0);
    send(wm::Command, menu_id::ReturnToTitle);  // unanswered: the headless policy gives up
    EXPECT_EQ(context->run.restart, 0);
    platform::queueMessageBoxAnswer(platform::BoxAnswer::Ok);
    send(wm::Command, menu_id::ReturnToTitle);
    EXPECT_EQ(context->run.restart, 1);
    // Sent by the game with lParam set: no question.
    context->run.restart = 0;
    // With lParam 1 no box is shown, so the last box is still the one answered Ok above.
    size_t boxes = platform::shownMessageBoxes().size();
    send(wm::Command, menu_id::ReturnToTitle, 1);
    EXPECT_EQ(context->run.restart, 1);
    EXPECT_EQ(platform::shownMessageBoxes().size(), boxes);
    EXPECT_EQ(platform::shownMessageBoxes().back().request.text, "タイトルへ戻りますか？");
    window->removeHook(&hook);
}

TEST_F(GameWindowTest, LoadFromTheMenuAsksAndRequestsTheSlot) {
    // Menu ids from LoadSlotFirst count from zero while slots count from one: LoadSlotFirst + 2
    // asks for slot 3.
    send(wm::Command, menu_id::LoadSlotFirst + 2);
    EXPECT_TRUE(platform::shownMessageBoxes().empty()) << "loading is disabled";
    interaction.modes.loadEnable = 1;
    platform::queueMessageBoxAnswer(platform::BoxAnswer::Ok);
    send(wm::Command, menu_id::LoadSlotFirst + 2);
    EXPECT_EQ(platform::shownMessageBoxes().back().request.text, "ロードします。よろしいですか？");
    EXPECT_EQ(context->run.loadRequest, 1);
    EXPECT_EQ(context->run.loadSlot, 3);
}

// The menu only asks for the save, with the window's title as its comment; the game thread writes it.
struct MenuSaveRequests : script::SaveSlots {
    std::vector<std::pair<int32_t, std::string>> requested;
    bool load(script::ScriptContext&, int32_t) override { return false; }
    bool save(script::ScriptContext&, int32_t, const std::string&) override { return false; }
    void saveChoicePoint(script::ScriptContext&) override {}
    void saveBeforeSubMenu(script::ScriptContext&) override {}
    void requestMenuSave(int32_t slot, const std::string& comment) override { requested.emplace_back(slot, comment); }
    void takeMenuSave(script::ScriptContext&) override {}
};

TEST_F(GameWindowTest, SaveFromTheMenuAsksThenRequestsTheSlotWithTheTitle) {
    MenuSaveRequests saves;
    // The context's save slots point at the local recorder and are cleared before the recorder
    // goes out of scope.
    context->services.saves = &saves;
    window->setTitle("chapter 2");
    send(wm::Command, menu_id::SaveSlotFirst + 4);
    EXPECT_TRUE(platform::shownMessageBoxes().empty()) << "saving is disabled";
    interaction.modes.saveEnable = 1;
    // Cancel, then Ok: only the Ok answer records a request, SaveSlotFirst + 4 becoming slot 5
    // with the title as its comment, and the gate is set after either answer.
    for (platform::BoxAnswer answer : {platform::BoxAnswer::Cancel, platform::BoxAnswer::Ok}) {
        platform::queueMessageBoxAnswer(answer);
        send(wm::Command, menu_id::SaveSlotFirst + 4);
        EXPECT_TRUE(context->gate.isSet()) << "the game goes on after the question";
    }
    EXPECT_EQ(platform::shownMessageBoxes().back().request.text, "セーブします。よろしいですか？");
    EXPECT_EQ(saves.requested, (std::vector<std::pair<int32_t, std::string>>{{5, "chapter 2"}}));
    context->services.saves = nullptr;
}

TEST_F(GameWindowTest, KeysAndButtonsAreCounted) {
    interaction.keys.skip = {platform::vk::KeyA + 18};  // 'S'
    RecordingHook hook;
    window->addHook(&hook);
    // Three downs without a key-up count once; the KeyUp clears the mark so the next down counts
    // again.
    send(wm::KeyDown, platform::vk::Return, 0);
    send(wm::KeyDown, platform::vk::Return, kKeyRepeat);
    send(wm::KeyDown, platform::vk::Return, 0);  // still held: the mark was not cleared
    EXPECT_EQ(window->input.decidePresses, 1u);
    send(wm::KeyUp, platform::vk::Return, 0);
    send(wm::KeyDown, platform::vk::Return, 0);
    EXPECT_EQ(window->input.decidePresses, 2u);
    send(wm::KeyDown, platform::vk::Space, 0);
    EXPECT_EQ(window->input.windowErasePresses, 1u);

    hook.messages.clear();
    send(wm::KeyDown, platform::vk::KeyA + 18, 0);
    EXPECT_EQ(interaction.modes.skip, 1);
    EXPECT_EQ(hook.messages.front(), wm::Destroy) << "abort notice first, then the key itself";

    send(wm::LButtonDown, platform::MK_LBUTTON, platform::makePointParam(5, 5));
    EXPECT_TRUE(window->input.leftDown);
    send(wm::LButtonUp, 0, platform::makePointParam(5, 5));
    EXPECT_FALSE(window->input.leftDown);
    EXPECT_EQ(window->input.leftPresses, 1u);
    // The wheel delta sits in the high word of wParam: -240 and +120 are two notches down and one
    // up, a total of -1.
    send(wm::MouseWheel, uintptr_t(uint16_t(int16_t(-240))) << 16, 0);
    send(wm::MouseWheel, uintptr_t(120) << 16, 0);
    EXPECT_EQ(window->input.wheelTotal, -1);
    window->removeHook(&hook);
}

TEST_F(GameWindowTest, HookListHoldsSixteenAndRemovalIsAnnounced) {
    std::vector<RecordingHook> hooks(17);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(window->addHook(&hooks[i]));
    EXPECT_FALSE(window->addHook(&hooks[16])) << "no free entry";
    EXPECT_FALSE(window->addHook(&hooks[3])) << "already present";
    EXPECT_TRUE(window->removeHook(&hooks[3]));
    EXPECT_FALSE(window->removeHook(&hooks[3]));
    EXPECT_TRUE(window->addHook(&hooks[16])) << "the freed entry is reused";
    // The removal of hooks[3] is announced through a queued main-thread call; once it runs, hook 0
    // holds MSG_HOOK_REMOVED as its only message, since adding hooks sent none.
    platform::runQueuedMainThreadCalls();
    EXPECT_EQ(hooks[0].messages, std::vector<uint32_t>{MSG_HOOK_REMOVED});
    // One busy hook is enough for anyHookBusy; all are removed at the end so the window keeps no
    // pointers into the vector.
    hooks[5].busy = true;
    EXPECT_TRUE(window->anyHookBusy());
    for (auto& hook : hooks) window->removeHook(&hook);
}

TEST_F(GameWindowTest, EscapeAsksBeforeClosing) {
    platform::queueMessageBoxAnswer(platform::BoxAnswer::Cancel);
    send(wm::KeyDown, platform::vk::Escape, 0);
    ASSERT_EQ(platform::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::shownMessageBoxes()[0].request.caption, "確認");
    EXPECT_EQ(platform::shownMessageBoxes()[0].request.text, "終了します。よろしいですか？");
    EXPECT_FALSE(window->destroyed());
    EXPECT_EQ(context->run.scriptExit, 0);

    platform::queueMessageBoxAnswer(platform::BoxAnswer::Ok);
    send(wm::KeyDown, platform::vk::Escape, 0);
    EXPECT_TRUE(window->destroyed());
    EXPECT_EQ(context->run.scriptExit, 1);
    EXPECT_EQ(context->run.ended(), script::EndReason::Quit);
}

TEST_F(GameWindowTest, AltEnterLetterboxesOnTheDesktopAndRestoresTheWindow) {
    // The size is corrected to keep 4:3 with the width leading: 800 * 3 / 4 = 600.
    send(wm::Size, 0, platform::makePointParam(800, 500));  // the player widened the window
    ASSERT_EQ(window->clientWidth(), 800);
    ASSERT_EQ(window->clientHeight(), 600);
    send(wm::SysKeyUp, platform::vk::Return, 0);
    ASSERT_TRUE(window->fullScreen());
    EXPECT_EQ(preferences.fullScreen, 1);
    // 640 x 480 on the headless 1920 x 1080 desktop: factor 2.25, pillarboxed.
    EXPECT_EQ(window->clientWidth(), 1440);
    EXPECT_EQ(window->clientHeight(), 1080);
    EXPECT_EQ(window->xOffset(), 240);
    EXPECT_EQ(window->yOffset(), 0);
    // Mapping removes the offset and divides by the factor: (465 - 240) / 2.25 = 100 and 450 /
    // 2.25 = 200.
    GamePoint p = window->mapMousePoint(240 + 225, 450);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);

    RecordingHook movie;
    // While a busy hook is in the list Alt+Enter leaves the mode as it is, and the Windowed entry
    // is greyed.
    movie.busy = true;
    window->addHook(&movie);
    send(wm::SysKeyUp, platform::vk::Return, 0);
    EXPECT_TRUE(window->fullScreen()) << "a busy hook keeps the mode";
    send(wm::InitMenuPopup);
    EXPECT_TRUE(platform::findMenuItem(window->popupMenu(), menu_id::Windowed)->greyed);
    window->removeHook(&movie);

    // Leaving full screen restores the 800 x 600 client from before, so a point maps back by 640 /
    // 800: 400 becomes 320.
    send(wm::Command, menu_id::Windowed);
    EXPECT_FALSE(window->fullScreen());
    EXPECT_EQ(window->clientWidth(), 800);
    EXPECT_EQ(window->clientHeight(), 600);
    EXPECT_EQ(window->xOffset(), 0);
    EXPECT_EQ(window->mapMousePoint(400, 300).x, 320);
}

TEST(WindowGeometry, LetterboxAndAspectKeptSizes) {
    struct Case {
        int baseW, baseH, screenW, screenH;
        PictureArea expected;
    };
    // Each picture scales by the smaller ratio and centres the rest: 640 x 480 on 1280 x 1024
    // takes min(2, 2.13) = 2, giving 1280 x 960 with (1024 - 960) / 2 = 32 above; 1280 x 720 on
    // 1024 x 768 takes 0.8, giving 1024 x 576 with 96 above.
    const Case letterboxes[] = {
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},
        {800, 600, 800, 600, {0, 0, 800, 600}},
        {1280, 720, 1024, 768, {0, 96, 1024, 576}},
    };
    for (const Case& c : letterboxes) {
        PictureArea a = letterbox(c.baseW, c.baseH, c.screenW, c.screenH);
        EXPECT_EQ(a.x, c.expected.x);
        EXPECT_EQ(a.y, c.expected.y);
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
    }
    // Dragging the bottom-right corner: the width leads. Dragging the bottom edge: the height leads.
    PictureArea corner = keepAspect(640, 480, 640, 480, 960, 700);
    EXPECT_EQ(corner.width, 960);
    EXPECT_EQ(corner.height, 720);
    PictureArea edge = keepAspect(640, 480, 640, 480, 640, 600);
    EXPECT_EQ(edge.width, 800);
    EXPECT_EQ(edge.height, 600);
}

TEST(WindowGeometry, ResizedWindowsStayOnTheScreen) {
    struct Case {
        PictureArea client;
        PictureArea expected;
    };
    // A 1920 x 1040 work area below a 40-pixel panel; frames of 3 pixels and a 23-pixel caption.
    const WindowFrame frame{3, 26, 3, 3};
    // With the frame's sides as left, top, right and bottom the expected values follow: a window
    // pushed back from the right and bottom gets x = 1920 - 3 - 800 = 1117 and y = 40 + 1040 - 3 -
    // 600 = 477, and one pushed from the top-left gets x = 0 + 3 and y = 40 + 26 = 66.
    const PictureArea usable{0, 40, 1920, 1040};
    // In the last case the usable height less the frame is 1040 - 26 - 3 = 1011, and the width
    // follows at 1011 * 4 / 3 = 1348.
    const Case cases[] = {
        {{100, 200, 800, 600}, {100, 200, 800, 600}},       // on the screen: left alone
        {{1500, 700, 800, 600}, {1117, 477, 800, 600}},     // past the right and bottom edges
        {{-50, 0, 800, 600}, {3, 66, 800, 600}},            // past the left edge and under the panel
        {{0, 0, 2000, 1500}, {3, 66, 1348, 1011}},          // taller than the screen: the height leads
    };
    for (const Case& c : cases) {
        PictureArea a = keepOnScreen(c.client, frame, usable, 640, 480);
        EXPECT_EQ(a.x, c.expected.x) << c.client.x << "," << c.client.y;
        EXPECT_EQ(a.y, c.expected.y) << c.client.x << "," << c.client.y;
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
    }
    // On a portrait screen the width leads.
    PictureArea portrait = keepOnScreen({0, 0, 1200, 900}, frame, {0, 0, 1000, 1400}, 640, 480);
    EXPECT_EQ(portrait.width, 994);
    EXPECT_EQ(portrait.height, 745);
    EXPECT_EQ(portrait.x, 3);
    EXPECT_EQ(portrait.y, 26);
}

// The player drags the window taller than the headless 1920 x 1040 work area: it shrinks onto it.
TEST_F(GameWindowTest, AWindowResizedPastTheScreenComesBack) {
    // The expected height is 1040 less the 29 frame pixels above and below, with the width at 4 /
    // 3 of it; the bounds checks keep the frame inside the work area.
    send(wm::Size, 0, platform::makePointParam(1600, 1200));
    EXPECT_EQ(window->clientHeight(), 1040 - 29);
    EXPECT_EQ(window->clientWidth(), (1040 - 29) * 4 / 3);
    EXPECT_GE(window->y, 26);
    EXPECT_LE(window->y + window->clientHeight(), 1040 - 3);
    EXPECT_LE(window->x + window->clientWidth(), 1920 - 3);
    platform::ClientSize size = platform::gameWindowClientSize();
    EXPECT_EQ(size.height, window->clientHeight()) << "the window was placed again";
}

TEST(WindowTitle, TheDefaultNamesTheGameFolder) {
    // The title is "qeli — " plus the folder's last name; a trailing slash is ignored, a byte that
    // is not valid UTF-8 is shown escaped, and the root leaves just "qeli".
    const std::pair<std::string, std::string> cases[] = {
        {"/home/player/games/My Game", "qeli — My Game"},
        {"/home/player/ゲーム/", "qeli — ゲーム"},
        {"/srv/bad\xff", "qeli — bad\\xff"},
        {"/", "qeli"},
    };
    for (const auto& [folder, title] : cases) EXPECT_EQ(defaultWindowTitle(folder), title) << folder;
}

TEST_F(GameWindowTest, TheGamesCaptionReplacesTheDefaultTitle) {
    EXPECT_TRUE(window->shownTitle().starts_with("qeli")) << window->shownTitle();
    GameHost host(*window, *context);
    // title() keeps the script's bytes as given, while shownTitle() gives the converted text.
    host.setCaption("\x83\x51\x81\x5B\x83\x80");  // ゲーム, as a script writes it
    EXPECT_EQ(window->title(), "\x83\x51\x81\x5B\x83\x80");
    EXPECT_EQ(window->shownTitle(), "ゲーム");
}

TEST_F(GameWindowTest, CursorHidesAfterTheAutoHideTimeAndReturnsOnMovement) {
    // With a 3000 ms auto-hide the cursor is still shown after 2900 ms and hidden once 3100 ms
    // have passed since the last move; a new move shows it again.
    display.cursorAutoHideMs = 3000;
    send(wm::MouseMove, 0, platform::makePointParam(10, 10));
    platform::sleepMs(2900);
    platform::runQueuedMainThreadCalls();
    EXPECT_FALSE(window->cursorHidden());
    platform::sleepMs(200);
    platform::runQueuedMainThreadCalls();
    platform::runQueuedMainThreadCalls();
    EXPECT_TRUE(window->cursorHidden());
    send(wm::MouseMove, 0, platform::makePointParam(12, 10));
    platform::runQueuedMainThreadCalls();
    EXPECT_FALSE(window->cursorHidden());
}

TEST_F(GameWindowTest, SlotEntriesFollowTheSaveFolder) {
    auto entryText = [&](uint32_t id) { return platform::findMenuItem(window->popupMenu(), id)->text; };
    // An empty slot shows its two-digit number and a row of dashes, and its Load entry is greyed.
    EXPECT_EQ(entryText(menu_id::SaveSlotFirst + 1), "02: ---------------------------------------- ");
    EXPECT_TRUE(platform::findMenuItem(window->popupMenu(), menu_id::LoadSlotFirst + 1)->greyed);

    // A slot file holding only a comment goes into savedata.002, the file behind the second entry.
    std::vector<uint8_t> bytes;
    saved::Serializer out(bytes);
    saved::SlotFile slot;
    slot.comment = "\x8F\xCD";  // 章, as the game's title would hold it
    saved::syncSlotFile(out, slot, [](saved::Serializer&) {});
    std::ofstream(folder.file("savedata.002"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The entry is read for up to ten seconds, running queued main-thread calls between reads,
    // until it no longer shows the empty form.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (entryText(menu_id::SaveSlotFirst + 1).starts_with("02: -") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::runQueuedMainThreadCalls();
    }
    std::string text = entryText(menu_id::SaveSlotFirst + 1);
    EXPECT_TRUE(text.starts_with("02:[ 20")) << text;
    // Only the length is compared with a sample entry, so the digits inside the brackets need not
    // match.
    EXPECT_EQ(text.size(), std::string("02:[ 2026/12/11 12:34 ]    章").size());
    EXPECT_TRUE(text.ends_with("]    章")) << text;
    // The Load entry shows the same text and is no longer greyed once the file exists.
    EXPECT_EQ(entryText(menu_id::LoadSlotFirst + 1), text);
    EXPECT_FALSE(platform::findMenuItem(window->popupMenu(), menu_id::LoadSlotFirst + 1)->greyed);
}

}  // namespace
}  // namespace qeli::app
