// Runs every game under tests/games/ with `qeli --headless GAME --dump` in a copy of its folder and
// compares the dump with the game's expected.json: each key given there must have exactly that value.
// A game with an input.txt is played by it (--input), its shots written beside the copy; a game with an
// arguments.txt gets its lines as further arguments (--autoplay); a game with a pixels.txt has the colours of its shots checked: lines "SHOT X Y RRGGBB", each channel within 2.
// A game with a transcript.txt is run with --transcript, which must write exactly that text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/graphic_decoding.h"
#include "graphics/surface.h"
#include "platform/file_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/json_value.h"
#include "support/run_qeli.h"

namespace qeli::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> gameNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QELI_SOURCE_DIR) / "tests" / "games"))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GameTest : public ::testing::TestWithParam<std::string> {};

void expectPixels(const fs::path& list, const fs::path& shots) {
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string shot;
        int32_t x = 0, y = 0;
        uint32_t expected = 0;
        fields >> shot >> x >> y >> std::hex >> expected;
        auto bytes = platform::readWholeFile((shots / (shot + ".png")).string());
        ASSERT_TRUE(bytes) << shot << ".png was not written";
        graphics::Surface frame;
        ASSERT_TRUE(graphics::loadFromMemory(frame, *bytes)) << shot;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < frame.width() && y < frame.height()) << line;
        const uint32_t actual = frame.pixel(x, y);
        for (int shift : {0, 8, 16}) {
            const int difference = int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
            EXPECT_LE(std::abs(difference), 2) << line << ": the pixel is " << std::hex << (actual & 0xFFFFFF);
        }
    }
}

TEST_P(GameTest, DumpMatchesExpectations) {
    const fs::path source = fs::path(QELI_SOURCE_DIR) / "tests" / "games" / GetParam();
    ScratchFolder scratch;
    // The run writes System.dat and Already.dat into the game folder: it gets a copy.
    const fs::path game = scratch.path() / GetParam();
    fs::copy(source, game, fs::copy_options::recursive);
    std::vector<std::string> arguments;
    if (fs::exists(game / "input.txt"))
        arguments = {"--input", (game / "input.txt").string(), "--screenshot-dir", (scratch.path() / "shots").string()};
    if (fs::exists(game / "arguments.txt")) {
        std::istringstream lines(readFileText(game / "arguments.txt"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) arguments.push_back(line);
    }
    const fs::path transcript = scratch.path() / "transcript.out";
    if (fs::exists(source / "transcript.txt")) arguments.insert(arguments.end(), {"--transcript", transcript.string()});
    const QeliRun run = runQeliHeadless(game.string(), arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto expected = parseJson(readFileText(source / "expected.json"));
    auto actual = parseJson(run.dump);
    ASSERT_TRUE(expected) << "expected.json is not JSON";
    ASSERT_TRUE(actual) << run.dump;
    for (const auto& [key, value] : expected->members) {
        auto found = actual->members.find(key);
        ASSERT_NE(found, actual->members.end()) << key;
        EXPECT_EQ(found->second, value) << key << ": " << found->second.dump() << " instead of " << value.dump();
    }
    if (fs::exists(source / "pixels.txt")) expectPixels(source / "pixels.txt", scratch.path() / "shots");
    if (fs::exists(source / "transcript.txt")) {
        EXPECT_EQ(readFileText(transcript), readFileText(source / "transcript.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GameTest, ::testing::ValuesIn(gameNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qeli::testing
