// The automatic saves and slot 0's rules: the choice-point save travels inside every other save,
// never inside itself, and a load puts it back; inside a sub-menu script the state saved when it
// opened is what a save keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/application.h"
#include "platform/file_system.h"
#include "saved/slot_file.h"
#include "platform/clock.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/wait.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::app {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh scratch folder that is made the working directory, so the relative
// names "scene.txt" and "savedata.NNN" used below all resolve inside it.
class AutomaticSaves : public ::testing::Test {
protected:
    // The headless backend goes in before the Application is built, and the script file exists
    // before loadScript reads it; the context then holds one frame running "scene.txt".
    AutomaticSaves() {
        testing::installHeadlessBackend();
        m_previous = fs::current_path();
        fs::current_path(folder.path());
        testing::writeFile(folder.file("scene.txt"), "Flag[1] = 1\nFlag[2] = 2\n");
        app = std::make_unique<Application>();
        app->renderer.setFrameSize(640, 480);
        app->renderer.newLayerSet();
        app->settings.selectPointSaveDataEnable = true;
        script::loadScript(app->context, "scene.txt");
    }
    ~AutomaticSaves() override {
        // The application is destroyed while the scratch folder is still the working directory;
        // only then is the previous directory put back.
        app.reset();
        fs::current_path(m_previous);
    }

    // A file that cannot be read comes back as an empty vector, so one comparison checks both
    // absence and content.
    std::vector<uint8_t> bytes(const std::string& name) const {
        return platform::readWholeFile(folder.file(name)).value_or(std::vector<uint8_t>{});
    }
    // The callback that would sync further data is empty, so only what syncSlotFile itself reads,
    // such as the comment, the embedded save and the history, is filled in.
    saved::SlotFile slotFile(const std::string& name) const {
        std::vector<uint8_t> file = bytes(name);
        saved::SlotFile slot;
        saved::Serializer in{std::span<const uint8_t>(file)};
        saved::syncSlotFile(in, slot, [](saved::Serializer&) {});
        return slot;
    }

    testing::ScratchFolder folder;
    std::unique_ptr<Application> app;

private:
    fs::path m_previous;
};

TEST_F(AutomaticSaves, SlotZeroTravelsInsideOtherSavesAndComesBackWithALoad) {
    app->context.flags[7] = 70;
    app->saves.saveChoicePoint(app->context);
    const std::vector<uint8_t> choicePoint = bytes("savedata.000");
    ASSERT_FALSE(choicePoint.empty());

    ASSERT_TRUE(app->saves.save(app->context, 2, "two"));
    EXPECT_EQ(slotFile("savedata.002").embeddedSave, choicePoint);
    // Saving into slot 0 also rewrites savedata.000, so the choicePoint bytes expected after the
    // load can only come from the copy inside slot 2.
    ASSERT_TRUE(app->saves.save(app->context, 0, "zero"));
    EXPECT_TRUE(slotFile("savedata.000").embeddedSave.empty()) << "slot 0 never holds itself";

    app->context.flags[7] = 0;
    ASSERT_TRUE(app->saves.load(app->context, 2));
    EXPECT_EQ(app->context.flags[7], 70);
    EXPECT_EQ(bytes("savedata.000"), choicePoint) << "the load put back the choice point of the save";
    // After the load the context again holds a single frame for scene.txt, the state slot 2 was
    // saved in.
    ASSERT_EQ(app->context.stack.size(), 1u);
    EXPECT_EQ(app->context.top()->fileName, "scene.txt");
}

TEST_F(AutomaticSaves, ASubMenuScriptSavesTheStateFromBeforeItOpened) {
    app->context.flags[7] = 1;
    // The state is captured with flag 7 at 1; the mark on the top frame then makes the context
    // count as inside a sub-menu script, and flag 7 moves on to 2.
    app->saves.saveBeforeSubMenu(app->context);
    app->context.top()->subMenuMark = 1;
    app->context.flags[7] = 2;

    // Removing the file first means the check below passes only if saveChoicePoint wrote nothing.
    fs::remove(folder.file("savedata.000"));
    app->saves.saveChoicePoint(app->context);
    EXPECT_FALSE(fs::exists(folder.file("savedata.000"))) << "no choice-point save inside a sub-menu script";

    ASSERT_TRUE(app->saves.save(app->context, 5, "menu"));
    EXPECT_EQ(slotFile("savedata.005").comment, "menu");
    // The load gives flag 7 the value 1 from before the sub-menu, not the 2 it held when save was
    // called.
    ASSERT_TRUE(app->saves.load(app->context, 5));
    EXPECT_EQ(app->context.flags[7], 1);
}

TEST_F(AutomaticSaves, TheHistoryIsSavedOnlyWhenTheSettingsSaySo) {
    interaction::HistoryPage page;
    page.characters.push_back({10, 3, 4, 5, {0x82, 0xA0}, 0, 0xFFFFFF});
    page.voiceNames = "v1.ogg";
    for (bool kept : {true, false}) {
        app->settings.saveDataIntoHistoryData = kept;
        // Each pass starts from a ring with one page; the add after the save makes two, so the
        // count after the load shows what the load left: the saved page when kept, nothing when
        // not.
        app->interaction.history.ring.reset();
        app->interaction.history.ring.add(page);
        ASSERT_TRUE(app->saves.save(app->context, 6, ""));
        EXPECT_EQ(slotFile("savedata.006").history.empty(), !kept);
        app->interaction.history.ring.add(page);
        ASSERT_TRUE(app->saves.load(app->context, 6));
        const interaction::HistoryRing& ring = app->interaction.history.ring;
        ASSERT_EQ(ring.pageCount(), kept ? 1u : 0u) << kept;
        if (kept) {
            EXPECT_EQ(ring.page(0), page);
        }
    }
}

// The CD track and the key-wait icon's switch come back with every load; the icon number and the
// cursors only when the settings take them from saves.
TEST_F(AutomaticSaves, ALoadBringsBackTheCdTrackTheKeyWaitIconAndTheCursors) {
    for (bool taken : {true, false}) {
        app->settings.saveDataIntoKeyWaitIconNumber = taken;
        app->settings.saveDataIntoMouseCursor = taken;
        // Every value gets one setting before the save and another before the load, so each check
        // tells whether the load restored it or left the later value.
        app->sound.cd().stored = {4, 1};
        app->interaction.keyWait.iconOn = true;
        app->interaction.keyWait.iconCell = 3;
        app->interaction.keyWait.functionMask = 0x15;
        app->settings.normalCursorName = "hand.cur";
        app->settings.selectCursorName = "";
        ASSERT_TRUE(app->saves.save(app->context, 7, ""));

        app->sound.cd().stored = {};
        app->interaction.keyWait.iconOn = false;
        app->interaction.keyWait.iconCell = 9;
        app->interaction.keyWait.functionMask = 0x7FF;
        app->settings.normalCursorName = "arrow.cur";
        app->settings.selectCursorName = "finger.cur";
        ASSERT_TRUE(app->saves.load(app->context, 7));
        EXPECT_EQ(app->sound.cd().stored, (sound::CdTrackRecord{4, 1})) << taken;
        EXPECT_TRUE(app->interaction.keyWait.iconOn) << taken;
        EXPECT_EQ(app->interaction.keyWait.functionMask, 0x15) << taken;
        EXPECT_EQ(app->interaction.keyWait.iconCell, taken ? 3 : 9);
        EXPECT_EQ(app->settings.normalCursorName, taken ? "hand.cur" : "arrow.cur");
        EXPECT_EQ(app->settings.selectCursorName, "finger.cur") << "a save without a select cursor keeps the one in use";
    }
}

// The menu's save is written by the game thread where it stands still: before its next command,
// or at the next turn of a wait. Inside a sub-menu script it keeps the choice point.
TEST_F(AutomaticSaves, AMenuSaveIsWrittenBeforeTheNextCommandOrInAWait) {
    // The request only records the slot and comment; the file appears when the game thread takes
    // the request, and one interpreter step is enough for that.
    app->saves.requestMenuSave(4, "title");
    EXPECT_FALSE(fs::exists(folder.file("savedata.004"))) << "not on the asking thread";
    script::step(app->context);
    EXPECT_EQ(slotFile("savedata.004").comment, "title");
    ASSERT_TRUE(app->saves.load(app->context, 4));
    EXPECT_EQ(app->context.flags[1], 0) << "saved before the scene's first command ran";

    // Slot 0 is written before the top frame is marked; this time the request is taken inside a
    // short timed wait instead of a step.
    app->saves.saveChoicePoint(app->context);
    app->context.top()->subMenuMark = 1;
    app->saves.requestMenuSave(5, "in menu");
    script::waitFor(app->context, script::WaitRule::forTime(platform::nowMs(), 10));
    saved::SlotFile copy = slotFile("savedata.005");
    EXPECT_EQ(copy.comment, "in menu");
    EXPECT_EQ(copy.embeddedSave, std::vector<uint8_t>{}) << "a copy of slot 0, which holds no slot 0";
}

TEST_F(AutomaticSaves, NoChoicePointSaveWhileALoadIsPending) {
    // A pending load request alone stops the choice-point save.
    app->context.run.loadRequest = 1;
    app->saves.saveChoicePoint(app->context);
    EXPECT_FALSE(fs::exists(folder.file("savedata.000")));
}

}  // namespace
}  // namespace qeli::app
