// Glyphs rendered per second at height 24: the engine's rendering (supersampled ink, the effect, the
// box filter) in the smooth and border effects, with and without the glyph cache, beside FreeType's
// own anti-aliased rendering of the same characters at the same size (the reference).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "files/engine_settings.h"
#include "graphics/layer_set.h"
#include "platform/font_families.h"
#include "saved/system_data.h"
#include "text/fonts.h"
#include "text/glyph_image.h"
#include "text/glyph_rasteriser.h"
#include "text/shift_jis.h"

namespace {

using namespace qeli;

// A line of prose: kana, kanji and punctuation (Shift-JIS).
const std::string kProse =
    "\x8f\x74\x82\xcd\x82\xa0\x82\xaf\x82\xbc\x82\xcc\x81\x41\x82\xe6\x82\xa4\x82\xe2\x82\xad\x94\x92\x82"
    "\xad\x82\xc8\x82\xe8\x82\xe7\x82\xa9\x82\xe9\x8e\x52\x82\xb2\x82\xed\x81\x42";

// Splits kProse into whole characters, each one or two bytes as characterLength reports, so every
// benchmark iteration renders one glyph per character and a double-byte character is never cut in
// half. The loop only moves forward by the returned length, so it depends on that length being at
// least 1.
std::vector<std::string> characters() {
    std::vector<std::string> out;
    for (size_t at = 0; at < kProse.size();) {
        size_t length = text::characterLength(kProse, at);
        out.push_back(kProse.substr(at, length));
        at += length;
    }
    return out;
}

// Turns the run into glyphs per second by counting perIteration glyphs for each timed iteration.
// For example, 1,000 iterations over 20 characters report 20,000 items.
void setItems(benchmark::State& state, size_t perIteration) {
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(perIteration));
}

// Nothing is kept between calls, so every character is drawn afresh at 24 times
// scaleFactorOf(effect) pixels and then made into a glyph image. With a factor of 3, for instance,
// the ink would be drawn at 72 pixels.
void engineUncached(benchmark::State& state, int32_t effect) {
    text::GlyphRasteriser rasteriser;
    auto each = characters();
    int32_t factor = text::scaleFactorOf(effect);
    for (auto _ : state) {
        for (const std::string& c : each) {
            text::InkImage ink = rasteriser.draw({"", 24 * factor, 0, 0}, text::toCodePoints(c));
            benchmark::DoNotOptimize(text::glyphImage(ink, effect, {0xFFFFFF, 0, 0}, {2, 2}));
        }
    }
    setItems(state, each.size());
}

// The same characters go through Fonts::placeCharacter, which the cached variants use. Each sprite
// is removed from the layer right after it is placed, so the layer does not grow over millions of
// iterations. The timing therefore covers the placement and not a layer that keeps filling up.
void engineCached(benchmark::State& state, int32_t effect) {
    files::EngineSettings settings;
    saved::SystemData system;
    text::Fonts fonts(settings, system);
    graphics::LayerSet set(640, 480);
    graphics::Layer& layer = set.create(10);
    auto each = characters();
    for (auto _ : state) {
        for (const std::string& c : each) {
            graphics::Sprite* sprite = fonts.placeCharacter(layer, 0, {0xFFFFFF, effect}, 0, 0, c);
            benchmark::DoNotOptimize(sprite);
            layer.removeSprite(sprite);
        }
    }
    setItems(state, each.size());
}

// Any of three failures skips the run with the same message: no IPAGothic file found, FreeType
// failing to start, or the face failing to open.
void freetypePlain(benchmark::State& state) {
    auto file = platform::fontFileFor(std::vector<std::string>{"IPAGothic"}, false);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!file || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file->path.c_str(), file->index, &face) != 0) {
        state.SkipWithError("IPAGothic is not installed");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 24);
    std::u32string codes = text::toCodePoints(kProse);
    for (auto _ : state) {
        for (char32_t c : codes) {
            // FT_LOAD_RENDER makes each load produce the anti-aliased bitmap in the face's single
            // glyph slot, replacing the previous character's bitmap.
            FT_Load_Char(face, c, FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    setItems(state, codes.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

// The part of each name before the colon groups the runs, so the four engine variants are reported
// beside the FreeType reference.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Glyphs at 24:effect 2", engineUncached, 2);
    benchmark::RegisterBenchmark("Glyphs at 24:effect 4", engineUncached, 4);
    benchmark::RegisterBenchmark("Glyphs at 24:effect 2 cached", engineCached, 2);
    benchmark::RegisterBenchmark("Glyphs at 24:effect 4 cached", engineCached, 4);
    benchmark::RegisterBenchmark("Glyphs at 24:reference", freetypePlain);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
