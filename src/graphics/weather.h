// The weather effects: falling snow and cherry petals. Particles are ordinary cell sprites cut from
// one effect graphic (character i for the i-th weather layer) that the frame advance spawns on the
// weather layers, moves by their velocity and removes once they fall below the spawn area. The
// commands are in weather_commands.cpp, the screen shake in shake.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/surface.h"
#include "script/random_generator.h"

namespace qeli::graphics {

class Layer;
class LayerSet;
class Sprite;

enum class WeatherType : int32_t { None = 0, Snow = 1, Petals = 2 };

inline constexpr size_t kWeatherLayerCount = 10;

// A random integer in [a, b] (a < b) from pairs of draws, as the effects draw them; b when a >= b.
int32_t randomBetween(script::RandomGenerator& random, int32_t a, int32_t b);

// Frames particles wait between moves at an effect level: 2 at levels -1 and 0, 1 at 1, 0 at 2.
int32_t particleFrameInterval(int32_t effectLevel);

// One engine's weather, kept by its renderer and consulted by the layer set of the running script.
// Guarded by the layer lock.
class Weather {
public:
    Weather() { layers.fill(-1); }

    WeatherType type = WeatherType::None;
    Surface graphic;
    std::string graphicName;
    std::array<int32_t, kWeatherLayerCount> layers{};
    int32_t interval = 0, countdown = 0;
    Rect area{};
    int32_t wind = 0;

    bool running() const { return type != WeatherType::None; }
    bool isWeatherLayer(int32_t number) const;
    // A new run of the scripts: the effect is off and no layer is a weather layer.
    void reset();

    // At the start of a frame's advance: runs the spawn countdown down and spawns what is due.
    void spawn(LayerSet& set, int32_t elapsedMs);
    // Moves the layer's particles by `ms` milliseconds and removes those below the spawn area;
    // true when one moved on screen.
    bool moveParticles(Layer& layer, int32_t ms);
    // `DrawStop` at effect levels 1 and 2: each weather layer's sprites are then drawn through a mask
    // that is black wherever a layer above it (other than a weather layer) covers the picture.
    void makeMasks(LayerSet& set, int32_t width, int32_t height);

    // The frame thread's C generator, which nothing seeds: it starts from 1 in every engine.
    script::RandomGenerator random;

private:
    void spawnOn(Layer& layer, int32_t index, int32_t count);
    void placeSnowflake(Sprite& sprite, int32_t index);
    void placePetal(Sprite& sprite, int32_t index);
    void changeWind();
};

}  // namespace qeli::graphics
