// Pins the images of a few characters in every effect, drawn with Debian's IPAGothic: kana, a
// kanji, ASCII, half-width katakana and characters of the NEC and IBM extensions. A changed image
// is printed as a picture of its coverage; QELI_UPDATE_GOLDEN=1 writes the file afresh.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/engine_settings.h"
#include "graphics/layer_set.h"
#include "platform/font_families.h"
#include "saved/system_data.h"
#include "text/fonts.h"

namespace qeli::text {
namespace {

const std::string kGoldenFile = QELI_SOURCE_DIR "/tests/text/golden_glyphs.txt";

// あ, 漢, A, ｱ, ① (NEC), 纊 (NEC-selected IBM), ⅰ (IBM)
const char* const kCharacters[] = {"\x82\xa0", "\x8a\xbf", "A", "\xb1", "\x87\x40", "\xed\x40", "\xfa\x40"};

uint64_t fingerprint(const graphics::Surface& image) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    add(uint32_t(image.width()));
    add(uint32_t(image.height()));
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x) add(image.pixel(x, y)), add(image.alphaPixel(x, y));
    return h;
}

std::string picture(const graphics::Surface& image) {
    std::string out;
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) out += " .:-=+*#%@"[9 - (image.alphaPixel(x, y) & 0xFF) * 9 / 255];
        out += '\n';
    }
    return out;
}

std::string hex(std::string_view character) {
    std::string out;
    char buffer[4];
    for (unsigned char c : character) std::snprintf(buffer, sizeof buffer, "%02X", c), out += buffer;
    return out;
}

TEST(GoldenGlyphs, EveryEffectOfSeveralCharacters) {
    auto face = platform::fontFileFor(std::vector<std::string>{"IPAGothic"}, false);
    // Debian installs it once more under another name, as a link.
    std::error_code error;
    if (!face || std::filesystem::canonical(face->path, error).filename() != "ipag.ttf") GTEST_SKIP() << "Debian's IPAGothic is not installed";
    files::EngineSettings settings;
    saved::SystemData system;
    Fonts fonts(settings, system);
    graphics::LayerSet set(64, 64);
    graphics::Layer& layer = set.create(10);

    std::ostringstream actual;
    std::string pictures;
    for (int32_t effect = 1; effect <= 5; ++effect) {
        for (const char* character : kCharacters) {
            graphics::Sprite* s = fonts.placeCharacter(layer, 0, {0x20C0FF, effect, 0x400000, 0x004000}, 0, 0, character);
            ASSERT_TRUE(s && s->sourceSurface);
            actual << effect << ' ' << hex(character) << ' ' << s->width << 'x' << s->height << ' '
                   << std::hex << fingerprint(*s->sourceSurface) << std::dec << '\n';
            pictures += "effect " + std::to_string(effect) + " " + hex(character) + "\n" + picture(*s->sourceSurface);
        }
    }
    if (std::getenv("QELI_UPDATE_GOLDEN")) std::ofstream(kGoldenFile) << actual.str();
    std::ifstream file(kGoldenFile);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual.str(), expected.str()) << pictures;
}

}  // namespace
}  // namespace qeli::text
