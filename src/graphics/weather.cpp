// Spawning, moving and masking the weather particles.
#include "graphics/weather.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "graphics/compose.h"
#include "graphics/layer.h"
#include "graphics/layer_set.h"

namespace qeli::graphics {

int32_t randomBetween(script::RandomGenerator& random, int32_t a, int32_t b) {
    if (a >= b) return b;
    // Draws at or past the limit are thrown away, as the original does; a range wider than the
    // draws (no frame is that large) takes the first draw rather than never ending.
    const int64_t limit = int64_t{0x7FFF7FFE} + a - b;
    int64_t c = 0;
    do c = int64_t{random.next()} * 65536 + random.next();
    while (c >= limit && limit > 0);
    return static_cast<int32_t>(a + c % (int64_t{b} - a + 1));
}

int32_t particleFrameInterval(int32_t effectLevel) {
    if (effectLevel <= 0) return 2;
    return effectLevel == 1 ? 1 : 0;
}

bool Weather::isWeatherLayer(int32_t number) const {
    return number >= 0 && std::find(layers.begin(), layers.end(), number) != layers.end();
}

void Weather::reset() {
    type = WeatherType::None;
    layers.fill(-1);
}

void Weather::spawn(LayerSet& set, int32_t elapsedMs) {
    if (!running() || elapsedMs == 0) return;
    countdown -= elapsedMs;
    if (countdown > 0) return;
    // An interval below 1 ms would never bring the countdown back above 0.
    const int64_t step = std::max(interval, 1);
    const int64_t additions = (int64_t{1} - countdown + step - 1) / step;
    countdown = static_cast<int32_t>(countdown + additions * step);
    // No layer takes more particles than it has free sprite slots.
    const auto count = static_cast<int32_t>(std::min<int64_t>(additions, kMaxSprites));
    for (size_t i = 0; i < kWeatherLayerCount; ++i) {
        if (layers[i] < 0) continue;
        if (Layer* layer = set.find(layers[i])) {
            spawnOn(*layer, static_cast<int32_t>(i), count);
            if (type == WeatherType::Petals) changeWind();
        }
    }
}

void Weather::spawnOn(Layer& layer, int32_t index, int32_t count) {
    for (int32_t n = 0; n < count && !layer.isFull(); ++n) {
        auto sprite = std::make_unique<Sprite>();
        if (!sprite->startCells(&graphic, index, 0, 0, 0, false)) return;
        sprite->type = SpriteType::Cell;
        if (type == WeatherType::Snow) placeSnowflake(*sprite, index);
        else placePetal(*sprite, index);
        Sprite& added = *sprite;
        if (!layer.addSprite(sprite)) return;
        added.visible = true;
        if (!layer.visible) layer.setVisible(true);
    }
}

void Weather::placeSnowflake(Sprite& s, int32_t index) {
    // In 32 bits that wrap, as the original computed; an empty spawn area would divide by zero:
    // every flake then starts at its left edge.
    const auto span = static_cast<int32_t>(uint32_t(area.right) - uint32_t(area.left));
    const int32_t draw = random.next();
    s.x = span == 0 ? area.left : static_cast<int32_t>(uint32_t(area.left) + uint32_t(draw % span));
    s.y = -s.height;
    s.velocityY = 0.05 / (index + 1);
    // One draw in ten divides by zero; such a flake falls straight down instead of leaving at an
    // infinite speed.
    const int32_t divisor = random.next() % 10 - 5;
    s.velocityX = divisor == 0 ? 0.0 : s.velocityY * 0.5 / divisor;
    s.exactX = s.x;
    s.exactY = s.y;
}

void Weather::placePetal(Sprite& s, int32_t index) {
    s.x = randomBetween(random, -area.right, 2 * area.right);
    s.y = -randomBetween(random, 0, area.bottom) - s.height;
    s.velocityY = 800.0 / (index + 3) / 1000.0;
    s.velocityX = randomBetween(random, -50, 100) / 1000.0;
    s.exactX = s.x;
    s.exactY = s.y;
}

void Weather::changeWind() {
    auto eitherWay = [this] { return randomBetween(random, 0, 1) == 0 ? 1 : -1; };
    if (randomBetween(random, 0, 1000) < 50) wind += randomBetween(random, -1, 2);
    if (wind < -5 || wind > 5) wind = eitherWay();
    else if (randomBetween(random, 0, 500) == 0) wind = eitherWay();
}

bool Weather::moveParticles(Layer& layer, int32_t ms) {
    const int32_t layerX = truncatedPixel(layer.x), layerY = truncatedPixel(layer.y);
    LayerSet& set = layer.owner();
    bool moved = false;
    std::vector<Sprite*> fallen;
    for (const auto& entry : layer.sprites()) {
        Sprite& s = *entry;
        if (!s.visible || !s.sourceSurface || (s.velocityX == 0 && s.velocityY == 0)) continue;
        s.exactX += s.velocityX * ms;
        s.exactY += s.velocityY * ms;
        if (type == WeatherType::Petals) s.velocityX += wind / 5000.0;
        const int32_t nx = truncatedPixel(s.exactX), ny = truncatedPixel(s.exactY);
        if (nx != s.x || ny != s.y) {
            const Rect before = s.frameRect(layerX, layerY);
            set.invalidate(before.left, before.top, before.right, before.bottom);
            s.x = nx;
            s.y = ny;
            const Rect after = s.frameRect(layerX, layerY);
            set.invalidate(after.left, after.top, after.right, after.bottom);
            moved = true;
        }
        if (int64_t{layerY} + s.y > area.bottom) fallen.push_back(&s);
    }
    for (Sprite* s : fallen) layer.removeSprite(s);
    return moved;
}

void Weather::makeMasks(LayerSet& set, int32_t width, int32_t height) {
    LayerLock lock(set.lock());
    for (const auto& entry : set.layers()) {
        Layer& layer = *entry;
        if (!isWeatherLayer(layer.number)) continue;
        layer.mask.create(width, height);
        layer.mask.fill(0xFFFFFF);
        if (layer.number < std::numeric_limits<int32_t>::max())
            compose(set, layer.mask, {0, 0, width, height}, std::numeric_limits<int32_t>::max(), layer.number + 1,
                    kComposeShadow | kComposeSkipWeather);
        layer.maskActive = true;
    }
}

}  // namespace qeli::graphics
