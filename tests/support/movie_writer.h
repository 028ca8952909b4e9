// Writes small movies with FFmpeg's own encoders and muxers, as the outside tools of the time made
// them: MPEG-1 system streams, MPEG-2 program streams, ASF with WMV2, AVI with Cinepak. Each second
// of picture is one solid colour (so a screenshot shows which part is on screen) and the sound is a
// steady tone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qeli::testing {

struct MovieRecipe {
    std::string container = "mpeg";  // an FFmpeg muxer: mpeg, vob, asf, avi, mp4
    std::string video = "mpeg1video";  // empty: no picture
    std::string audio = "mp2";       // empty: no sound
    int width = 160;
    int height = 120;
    int framesPerSecond = 25;
    int frames = 25;
    // Colours (0xRRGGBB) shown one after the other, each for an equal share of the frames.
    std::vector<uint32_t> colours = {0xFF0000};
    // A busy picture that moves every frame (for benchmarks) instead of the solid colours.
    bool busy = false;
    double toneHz = 440;
    double amplitude = 0.5;  // of full scale
    int64_t bitRate = 400'000;
};

// The movie's bytes written to `path`; false (with the reason on stderr) when FFmpeg refused.
bool writeMovie(const MovieRecipe& recipe, const std::string& path);

// The four kinds of file the games shipped, as a name and a recipe.
struct MovieKind {
    std::string name;
    MovieRecipe recipe;
};
std::vector<MovieKind> shippedMovieKinds();

}  // namespace qeli::testing
