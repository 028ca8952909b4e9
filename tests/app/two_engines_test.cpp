// Two engines in one process: each owns its variables, run control, files, renderer and layers, so
// what one does never shows in the other.
#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "graphics/layer_set.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/picture_writer.h"
#include "support/script_runner.h"

namespace qeli::app {
namespace {

// Gives the engine a 640x480 frame and a new layer set, so GraphicLoad has layers to load into and
// renderer.layers() is not null below.
std::unique_ptr<Application> engineWithFrame() {
    auto engine = std::make_unique<Application>();
    engine->renderer.setFrameSize(640, 480);
    engine->renderer.newLayerSet();
    return engine;
}

// "red.bmp" is found relative to the current path, so the scratch folder is made current for both
// engines and the old path is restored at the end.
TEST(TwoEngines, EachKeepsItsOwnState) {
    testing::installHeadlessBackend();
    testing::ScratchFolder folder;
    testing::BmpFixture red;
    red.width = red.height = 2;
    red.pixels.assign(16, 0);
    testing::writeFile(folder.file("red.bmp"), testing::bmpFile(red));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());

    auto first = engineWithFrame();
    auto second = engineWithFrame();
    testing::runScriptText(first->context, "Flag[1] = 11 GraphicLoad(3, \"red.bmp\") Wait(100)\n", "first.txt");
    // ScriptExit(1) ends the second engine's run before Flag[2] = 1, so its flags[2] stays 0 and
    // its end reason is Exit. The first engine's later script still runs to the end.
    testing::runScriptText(second->context, "Flag[1] = 22 GraphicLoad(4, \"red.bmp\") ScriptExit(1) Flag[2] = 1\n",
                           "second.txt");
    testing::runScriptText(first->context, "Flag[2] = Flag[1] + 1\n", "again.txt");

    EXPECT_EQ(first->context.flags[1], 11);
    EXPECT_EQ(first->context.flags[2], 12) << "the other engine's exit does not stop this one";
    EXPECT_EQ(second->context.flags[1], 22);
    EXPECT_EQ(second->context.flags[2], 0);
    EXPECT_EQ(first->context.run.ended(), script::EndReason::Finished);
    EXPECT_EQ(second->context.run.ended(), script::EndReason::Exit);

    // Each engine's layers hold only the slot its own script loaded: 3 in the first, 4 in the
    // second.
    ASSERT_TRUE(first->renderer.layers() && second->renderer.layers());
    EXPECT_TRUE(first->renderer.layers()->find(3));
    EXPECT_FALSE(first->renderer.layers()->find(4));
    EXPECT_TRUE(second->renderer.layers()->find(4));
    EXPECT_FALSE(second->renderer.layers()->find(3));
    // The two renderers' locks are distinct objects.
    EXPECT_NE(&first->renderer.lock(), &second->renderer.lock());

    // The level is set through the first engine's preferences only, and the second renderer still
    // reports 2.
    first->preferences.effectLevel = 0;
    EXPECT_EQ(second->renderer.effectLevel(), 2) << "one player's effect level is not another's";
    first.reset();
    second.reset();
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace qeli::app
