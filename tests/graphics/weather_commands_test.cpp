// The weather commands: which parameter counts start an effect, the layers they list and make, what
// switching each effect off leaves behind, and a new run starting without weather.
#include <gtest/gtest.h>

#include "graphics/graphic_commands.h"
#include "graphics/renderer.h"
#include "support/command_params.h"
#include "support/engine_fixture.h"

namespace qeli::graphics {
namespace {

using testing::integerParam;

class WeatherCommandsTest : public testing::EngineTest {
protected:
    WeatherCommandsTest() {
        // bind returns the problems it found, so an empty result means every weather row was
        // bound.
        EXPECT_TRUE(table.bind(weatherCommandRows()).empty());
        // The handlers reach the renderer through the context's services, so they act on this
        // fixture's renderer.
        context->services.renderer = &renderer;
        renderer.setFrameSize(640, 480);
        // The tests start from a fresh layer set; the third test shows that this same call also
        // clears any running weather.
        renderer.newLayerSet();
    }
    // The command with a graphic name first and the integers after it.
    void call(const char* name, std::vector<int32_t> integers, bool withGraphic = true) {
        // The parameter count the row checks includes the graphic name, so five integers with a
        // graphic make six parameters.
        std::vector<script::Param> params;
        if (withGraphic) params.push_back(testing::textParam("flakes.qlg"));
        for (int32_t value : integers) params.push_back(integerParam(value));
        const script::CommandRow& row = table.row(table.find(name));
        // An ASSERT in a void helper returns only from call, so the test goes on and its later
        // checks fail instead.
        ASSERT_TRUE(row.forms.accepts(int32_t(params.size())));
        row.handler(*context, int32_t(params.size()), params.data());
    }
    // Slots below zero in the weather's layer list are unused and are left out here.
    std::vector<int32_t> weatherLayers() {
        std::vector<int32_t> listed;
        for (int32_t number : renderer.weather().layers)
            if (number >= 0) listed.push_back(number);
        return listed;
    }
    bool exists(int32_t layer) { return renderer.layers()->find(layer) != nullptr; }

    // Built from the fixture's effect level preference and files.
    Renderer renderer{preferences.effectLevel, files};
};

TEST_F(WeatherCommandsTest, SnowStartsWithSevenParametersAndStopsLeavingItsLayers) {
    // Six parameters are not a form that starts snow, so nothing runs and layer 7 is never made.
    call("SnowEffect", {100, 0, 0, 640, 400});
    EXPECT_FALSE(renderer.weather().running()) << "six parameters do nothing";
    EXPECT_FALSE(exists(7));
    // The name "Snow" also resolves to a row. Seven parameters: the graphic, one integer, the area
    // as left, top, right, bottom, and layer 7.
    call("Snow", {100, 10, 20, 600, 400, 7});
    EXPECT_EQ(renderer.weather().type, WeatherType::Snow);
    EXPECT_EQ(weatherLayers(), std::vector<int32_t>{7});
    EXPECT_TRUE(exists(7)) << "a listed layer is made";
    EXPECT_EQ(renderer.weather().area, (Rect{10, 20, 600, 400}));
    EXPECT_EQ(renderer.weather().graphicName, "flakes.qlg");
    // With no parameters snow stops, but layer 7 stays both listed and made.
    call("SnowEffect", {}, false);
    EXPECT_FALSE(renderer.weather().running());
    EXPECT_EQ(weatherLayers(), std::vector<int32_t>{7});
    EXPECT_TRUE(exists(7));
}

TEST_F(WeatherCommandsTest, PetalsCoverTheFrameAndTakeTheirLayersAwayWhenStopped) {
    call("SakuraEffect", {50});
    EXPECT_FALSE(renderer.weather().running()) << "two parameters do nothing";
    // Eleven layers: the list holds ten.
    call("SakuraEffect", {50, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40});
    EXPECT_EQ(renderer.weather().type, WeatherType::Petals);
    // The area comes from the 640 by 480 frame size set in the fixture, not from any parameter.
    EXPECT_EQ(renderer.weather().area, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(weatherLayers().size(), 10u);
    EXPECT_FALSE(exists(40));
    // Unlike snow, stopping petals empties the list and removes the layers.
    call("SakuraEffect", {}, false);
    EXPECT_FALSE(renderer.weather().running());
    EXPECT_TRUE(weatherLayers().empty());
    EXPECT_FALSE(exists(30));
}

TEST_F(WeatherCommandsTest, ANewRunStartsWithoutWeather) {
    // Eight parameters start snow on layers 5 and 6.
    call("SnowEffect", {100, 0, 0, 640, 480, 5, 6});
    renderer.newLayerSet();
    EXPECT_FALSE(renderer.weather().running());
    EXPECT_TRUE(weatherLayers().empty());
}

}  // namespace
}  // namespace qeli::graphics
