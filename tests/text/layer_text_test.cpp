// A text window's state travels in its layer's save record and comes back as text output left it.
#include <gtest/gtest.h>

#include "support/layer_records.h"
#include "graphics/layer_set.h"
#include "text/layer_text.h"

namespace qeli::text {
namespace {

TEST(LayerText, ComesBackFromTheLayerRecord) {
    std::vector<uint8_t> file;
    {
        graphics::LayerSet set(640, 480);
        graphics::Layer& layer = set.create(10);
        LayerText& state = textOf(layer);
        state.rect = {10, 5, 586, 78};
        state.cursorX = 58;
        state.cursorY = 29;
        state.lastX = 82;  // the last character wrapped
        state.fontSlot = 3;
        state.colours = {0x102030, 2, -1, int32_t(0xFF000004u)};
        state.pageFull = true;
        state.noWait = true;
        testing::saveLayer(layer, file);
    }
    graphics::LayerSet set(640, 480);
    graphics::Layer& layer = set.create(10);
    textOf(layer).cursorX = 500;  // a window already in use takes the record's state
    ASSERT_TRUE(testing::restoreLayer(layer, file, 0));
    const LayerText& state = textOf(layer);
    EXPECT_EQ(state.cursorX, 58);
    EXPECT_EQ(state.rect.right, 586);
    EXPECT_EQ(state.colours.border, int32_t(0xFF000004u));
    EXPECT_TRUE(state.pageFull && state.noWait);
    EXPECT_EQ(state.lastX, 58) << "the record keeps no last position: the cursor's";

    // A layer restored before text output first touches it saves the same record again.
    graphics::Layer& fresh = set.create(11);
    ASSERT_TRUE(testing::restoreLayer(fresh, file, 0));
    std::vector<uint8_t> again;
    testing::saveLayer(fresh, again);
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 44, again.end()), std::vector<uint8_t>(file.begin() + 44, file.end()));
    EXPECT_EQ(textOf(fresh).fontSlot, 3) << "made on first use from the restored record";
    EXPECT_EQ(textOf(set.create(12)).colours.text, 0xFFFFFF) << "a new layer's text is white";
}

}  // namespace
}  // namespace qeli::text
