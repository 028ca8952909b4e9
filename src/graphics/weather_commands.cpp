// The weather commands: `SnowEffect` (and its other name `Snow`) and `SakuraEffect` start an effect
// on the layers they list or switch it off.
#include <algorithm>

#include "graphics/command_support.h"
#include "graphics/graphic_commands.h"
#include "graphics/layer.h"
#include "graphics/weather.h"

namespace qeli::graphics {

namespace {

struct WeatherStart {
    WeatherType type;
    std::string graphicName;
    int32_t interval;
    std::optional<Rect> area;  // the whole frame when absent
    const Param* layers;
    int32_t layerCount;
};

// Masks from an earlier `DrawStop` go; the graphic is read before the layer lock is taken; the listed
// layers that do not exist are made. Layers past the tenth are not weather layers.
void startWeather(ScriptContext& c, const WeatherStart& start) {
    LayerSet* set = layersOf(c);
    if (!set) return;
    set->clearMasks();
    Surface graphic = loadGraphicFiles(set->graphicLoader(), start.graphicName, "");
    LayerLock lock(set->lock());
    Weather& weather = rendererOf(c).weather();
    weather.graphic = std::move(graphic);
    weather.graphicName = start.graphicName;
    weather.area = start.area.value_or(Rect{0, 0, rendererOf(c).frameSurface().width(),
                                            rendererOf(c).frameSurface().height()});
    weather.layers.fill(-1);
    const auto count = std::min<size_t>(size_t(std::max(start.layerCount, 0)), kWeatherLayerCount);
    for (size_t i = 0; i < count; ++i) {
        const int32_t number = start.layers[i].value;
        if (number < 0) continue;
        weather.layers[i] = number;
        if (!set->find(number)) set->create(number);
    }
    weather.interval = start.interval;
    weather.countdown = 0;
    weather.type = start.type;
}

std::optional<CommandResult> SnowEffect(ScriptContext& c, int32_t n, const Param* p) {
    if (n == 0) {
        LayerLock lock(layerLock(c));
        rendererOf(c).weather().type = WeatherType::None;
    } else if (n >= 7) {
        startWeather(c, {WeatherType::Snow, p[0].str(), p[1].value, Rect{p[2].value, p[3].value, p[4].value, p[5].value},
                         p + 6, n - 6});
    }
    return std::nullopt;
}

// Switching the petals off also takes their layers away.
std::optional<CommandResult> SakuraEffect(ScriptContext& c, int32_t n, const Param* p) {
    if (n == 0) {
        LayerLock lock(layerLock(c));
        Weather& weather = rendererOf(c).weather();
        weather.type = WeatherType::None;
        LayerSet* set = layersOf(c);
        for (int32_t& number : weather.layers) {
            if (number < 0) continue;
            if (Layer* layer = set ? set->find(number) : nullptr) layer->setVisible(false);
            if (set) set->remove(number);
            number = -1;
        }
    } else if (n >= 3) {
        startWeather(c, {WeatherType::Petals, p[0].str(), p[1].value, std::nullopt, p + 2, n - 2});
    }
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"SnowEffect", SnowEffect, "*"},
    {"Snow", SnowEffect, "*"},
    {"SakuraEffect", SakuraEffect, "*"},
};

}  // namespace

std::span<const script::CommandBinding> weatherCommandRows() { return kRows; }

}  // namespace qeli::graphics
