// The graphic commands in virtual time, with the frame tick running: scrolls and their wait, sprite
// animation and its wait, loading with a colour key, filter layers, visibility and sprites.
#include <gtest/gtest.h>

#include <fstream>

#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "support/command_params.h"
#include "support/engine_fixture.h"
#include "support/picture_writer.h"

namespace qeli::graphics {
namespace {

using script::CommandResult;
using script::Param;

// These short names keep the long parameter lists of the tests readable.
Param integer(int32_t value) { return testing::integerParam(value); }

Param text(const char* value) { return testing::textParam(value); }

class GraphicCommandsTest : public testing::EngineTest {
protected:
    // Each of the three command tables must bind with an empty result. The renderer is placed in
    // the services and wakes the context on every frame, so the wait commands can end while the
    // frame tick is running.
    GraphicCommandsTest() {
        for (auto rows : {graphicCommandRows(), graphicMotionCommandRows(), spriteCommandRows()})
            EXPECT_TRUE(table.bind(rows).empty());
        context->services.renderer = &renderer;
        renderer.wakeOnFrame(context->wake);
        renderer.attach({});
        renderer.start();
    }
    // The frame tick is stopped before the renderer and the layer set it draws are destroyed.
    ~GraphicCommandsTest() override { renderer.stop(); }

    // When the number of parameters is not accepted, the form's refusal is returned and the
    // handler is not called.
    std::optional<CommandResult> run(const char* name, std::vector<Param> params) {
        const script::CommandRow& row = table.row(table.find(name));
        const auto count = static_cast<int32_t>(params.size());
        return row.forms.accepts(count) ? row.handler(*context, count, params.data()) : row.forms.refusal();
    }
    // The layer is made visible with a graphic of the given size, which the scroll and sprite
    // commands need.
    Layer& pictureLayer(int32_t number, int32_t width = 10, int32_t height = 10) {
        Layer& layer = set.create(number);
        layer.graphic.create(width, height);
        layer.visible = true;
        return layer;
    }

    LayerSet& freshSet() {
        renderer.setFrameSize(640, 480);
        return renderer.newLayerSet();
    }

    // renderer is declared before set, so it is constructed first; set's initialiser calls
    // freshSet, which uses the renderer.
    Renderer renderer{preferences.effectLevel, files};
    LayerSet& set = freshSet();
};

TEST_F(GraphicCommandsTest, ScrollStopsOnItsTargetAndTheWaitEndsThen) {
    Layer& layer = pictureLayer(3);
    uint64_t start = platform::elapsedMs();
    // Layer 3 moves to (100, 0) over 1000 ms. The wait returns when the scroll ends, in 1000 to
    // 1200 ms of virtual time.
    run("GraphicScroll", {integer(3), integer(1000), integer(100), integer(0)});
    run("GraphicScrollWait", {integer(3)});
    EXPECT_EQ(layer.x, 100.0);
    EXPECT_EQ(layer.y, 0.0);
    EXPECT_EQ(layer.scrollState, 0);
    uint64_t took = platform::elapsedMs() - start;
    EXPECT_GE(took, 1000u);
    EXPECT_LE(took, 1200u);
}

TEST_F(GraphicCommandsTest, LoopingScrollsAreNotWaitedForUntilToldToStop) {
    Layer& layer = pictureLayer(3);
    // The elapsed time does not change during the wait, so a looping scroll is not waited for.
    // After 5 s it still loops, with scrollState 2 and x inside 0 to 200.
    run("GraphicScrollLoop", {integer(3), integer(1000), integer(100), integer(0), integer(0), integer(0),
                              integer(200), integer(0)});
    uint64_t start = platform::elapsedMs();
    run("GraphicScrollWait", {integer(3)});
    EXPECT_EQ(platform::elapsedMs(), start);
    platform::sleepMs(5000);
    EXPECT_EQ(layer.scrollState, 2);
    EXPECT_GE(layer.x, 0.0);
    EXPECT_LE(layer.x, 200.0);
    // Given only the layer number, the command stops the loop, and the following wait leaves x at
    // 200.
    run("GraphicScroll", {integer(3)});
    run("GraphicScrollWait", {integer(3)});
    EXPECT_EQ(layer.x, 200.0) << "stops at the edge of its box";
}

TEST_F(GraphicCommandsTest, SpriteMotionWaitEndsOnTheLastCellOfAOneShotCharacter) {
    Layer& source = pictureLayer(20, 30, 10);
    std::vector<CellRecord> cells(3);
    // The three cells sit at x 0, 10 and 20 of the 30-wide picture.
    for (int i = 0; i < 3; ++i) cells[size_t(i)].words = {i * 10, 0, 10, 10, 100, i == 0 ? 4 : 0, 0, 0};
    source.graphic.loadCellTable(encodeCellTable(cells));
    pictureLayer(1);
    run("SpriteCreate", {integer(1), integer(7), integer(0), integer(0), integer(20), integer(0)});
    ASSERT_EQ(run("SpriteIs", {integer(1), integer(7)})->value, 1);
    uint64_t start = platform::elapsedMs();
    // The wait ends after 200 to 260 ms, when the third cell (index 2) is shown.
    run("SpriteMotionWait", {integer(1), integer(7)});
    const Sprite& sprite = *set.find(1)->sprites().front();
    EXPECT_EQ(sprite.cellIndex, 2) << "the third cell is shown";
    uint64_t took = platform::elapsedMs() - start;
    EXPECT_GE(took, 200u);
    EXPECT_LE(took, 260u);

    // The same number again replaces the sprite.
    run("SpriteCreate", {integer(1), integer(7), integer(5), integer(5), integer(20), integer(0)});
    EXPECT_EQ(set.find(1)->sprites().size(), 1u);
    EXPECT_EQ(set.find(1)->sprites().front()->x, 5);
}

TEST_F(GraphicCommandsTest, LoadWithAnEmptyAlphaNameIsColourKeyed) {
    testing::BmpFixture fixture;
    fixture.width = 2;
    fixture.height = 1;
    fixture.pixels = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0};
    auto bytes = testing::bmpFile(fixture);
    std::ofstream(folder.file("key.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // An empty alpha name gives a colour-keyed graphic. The load without an alpha name below gives
    // an Opaque one, hidden and placed at (3, 4).
    run("GraphicLoad", {integer(5), text("key.bmp"), text(""), integer(0), integer(0)});
    Layer* layer = set.find(5);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->graphic.kind(), SurfaceKind::ColourKey);
    EXPECT_TRUE(layer->visible);
    run("GraphicLoadHide", {integer(6), text("key.bmp"), integer(3), integer(4)});
    EXPECT_EQ(set.find(6)->graphic.kind(), SurfaceKind::Opaque);
    EXPECT_FALSE(set.find(6)->visible);
    EXPECT_EQ(run("GraphicPositionX", {integer(6)})->value, 3);
}

TEST_F(GraphicCommandsTest, FilterLayersVisibilityAndFades) {
    pictureLayer(50);
    // The filter turns layer 50 into a monochrome layer and discards its pixels.
    run("GraphicFilter", {integer(50), integer(2)});
    EXPECT_EQ(set.find(50)->graphic.kind(), SurfaceKind(kMonochromeLayer));
    EXPECT_FALSE(set.find(50)->graphic.hasPixels()) << "the old graphic is gone";

    // GraphicVisible returns -1 for a missing layer and for no parameters. With layer 50 and 0 it
    // returns 0.
    EXPECT_EQ(run("GraphicVisible", {integer(99)})->value, -1);
    EXPECT_EQ(run("GraphicVisible", {})->value, -1);
    EXPECT_EQ(run("GraphicVisible", {integer(50), integer(0)})->value, 0);

    Layer& faded = pictureLayer(4);
    // The transmittance reaches 1000 over 500 ms. A duration of 0 applies the new value at once.
    run("GraphicTransmittanceScroll", {integer(4), integer(1000), integer(500)});
    uint64_t start = platform::elapsedMs();
    run("GraphicTransmittanceScrollWait", {integer(4)});
    EXPECT_EQ(faded.transmittance, 1000.0);
    EXPECT_GE(platform::elapsedMs() - start, 500u);
    run("GraphicTransmittanceScroll", {integer(4), integer(0), integer(0)});
    EXPECT_EQ(faded.transmittance, 0.0) << "no time: at once";
}

}  // namespace
}  // namespace qeli::graphics
