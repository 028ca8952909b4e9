// Save slots in whole runs: a save that cannot be written keeps the old slot, and the slot
// commands copy, change and delete files as games expect.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "graphics/graphic_decoding.h"
#include "graphics/surface.h"
#include "platform/file_system.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_qeli.h"
#include "support/run_tool.h"

namespace qeli::testing {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& file) { return platform::readWholeFile(file.string()).value_or(std::vector<uint8_t>{}); }

// A slot's thumbnail as `qeli-tool save thumbnail` writes it into `png`.
graphics::Surface thumbnailOf(const fs::path& slot, const fs::path& png) {
    graphics::Surface thumbnail;
    EXPECT_EQ(runTool("save thumbnail " + slot.string() + " " + png.string()).exitCode, 0) << slot;
    EXPECT_TRUE(graphics::loadFromMemory(thumbnail, bytesOf(png))) << slot;
    return thumbnail;
}

TEST(SaveSlotRun, AFailedWriteKeepsTheOldSlotAndSaysSo) {
    ScratchFolder game;
    writeFile(game.path() / "start.qls", "SaveDataSave(4, \"new\")\nFlag[1] = SaveDataCheck(4)\n");
    const std::vector<uint8_t> old = {'Q', 'e', 'l', 'i', ' ', ' ', 0, 0, 'o', 'l', 'd'};
    writeFile(game.path() / "savedata.004", old);
    // The write's temporary file cannot be made where a folder of its name stands.
    fs::create_directory(game.path() / "savedata.004.tmp");
    QeliRun run = runQeliHeadless(game.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(bytesOf(game.path() / "savedata.004"), old);
    EXPECT_NE(readFileText(game.path() / "error.log").find("Save Data Write Error[savedata.004]"), std::string::npos);
    EXPECT_EQ(dumpOf(run).members["flags"].members["1"].number, 1);
}

TEST(SaveSlotRun, SlotCommandsCopyChangeAndDelete) {
    ScratchFolder game;
    writeFile(game.path() / "start.qls",
                  "Index(\"chapter\")\n"
                  "SaveDataSave(1, \"first\")\n"
                  "SaveDataCopy(1, 2)\n"
                  "SaveDataCommentChange(2, \"second\")\n"
                  "SaveDataCopy(1, 3)\n"
                  "SaveDataDelete(1)\n"
                  "SaveDataCopy(1, 3)\n"              // the source is gone: slot 3 stays
                  "SaveDataCommentChange(5, \"x\")\n"  // not a save: unchanged
                  "Flag[1] = SaveDataCheck(1)\n"
                  "Flag[2] = SaveDataCheck(2)\n"
                  "Flag[3] = SaveDataCheck(3)\n");
    writeFile(game.path() / "savedata.005", "not a save file at all, but long enough to have a header......");
    const std::vector<uint8_t> foreign = bytesOf(game.path() / "savedata.005");
    QeliRun run = runQeliHeadless(game.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    JsonValue flags = dumpOf(run).members["flags"];
    EXPECT_FALSE(flags.members.count("1"));
    EXPECT_EQ(flags.members["2"].number, 1);
    EXPECT_EQ(flags.members["3"].number, 1);
    EXPECT_EQ(bytesOf(game.path() / "savedata.005"), foreign);

    const std::vector<uint8_t> second = bytesOf(game.path() / "savedata.002");
    const std::string text(second.begin(), second.end());
    EXPECT_NE(text.find("second"), std::string::npos);
    EXPECT_NE(text.find("chapter"), std::string::npos);
    // The comment is appended and the header points at it.
    const uint32_t at = second[16] | second[17] << 8 | second[18] << 16;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.data() + at)), "second");
}

// A replaced thumbnail is the picture stretched to the thumbnail's size; a foreign file and a
// picture that does not load change nothing.
TEST(SaveSlotRun, ThumbnailChangeStretchesThePictureIntoASave) {
    ScratchFolder game;
    fs::copy_file(fs::path(QELI_SOURCE_DIR) / "tests/games/save_and_load/blue.bmp", game.path() / "blue.bmp");
    writeFile(game.path() / "start.qls",
              "SaveDataSave(1, \"a\")\n"
              "SaveDataCopy(1, 2)\n"
              "SaveDataThumbnailChange(1, \"blue.bmp\")\n"
              "SaveDataThumbnailChange(2, \"missing.bmp\")\n"
              "SaveDataThumbnailChange(5, \"blue.bmp\")\n");
    writeFile(game.path() / "savedata.005", "not a save file at all, but long enough to have a header......");
    const std::vector<uint8_t> foreign = bytesOf(game.path() / "savedata.005");
    QeliRun run = runQeliHeadless(game.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(bytesOf(game.path() / "savedata.005"), foreign);
    for (auto [slot, colour] : {std::pair{"1", 0x0000FFu}, std::pair{"2", 0xFFFFFFu}}) {
        graphics::Surface thumbnail =
            thumbnailOf(game.path() / ("savedata.00" + std::string(slot)), game.path() / (std::string(slot) + ".png"));
        EXPECT_EQ((std::array{thumbnail.width(), thumbnail.height()}), (std::array{80, 60}));
        EXPECT_EQ(thumbnail.pixel(79, 59) & 0xFFFFFF, colour) << slot;
    }
}

// A game saved inside a called script and started again with --load in a new process goes on from
// the save: the top of the start script does not run again, the called script and its caller do.
TEST(SaveSlotRun, ANewProcessWithLoadGoesOnFromTheSave) {
    ScratchFolder game;
    fs::copy_file(fs::path(QELI_SOURCE_DIR) / "tests/games/save_and_load/blue.bmp", game.path() / "blue.bmp");
    writeFile(game.path() / "start.qls",
              "GlobalFlag[1] = GlobalFlag[1] + 1\n"
              "Flag[5] = GlobalFlag[1]\n"
              "Flag[1] = 5\n"
              "String[2] = \"kept\"\n"
              "GraphicLoad(1, \"blue.bmp\", 100, 100)\n"
              "ScriptCall(\"scene.txt\")\n"
              "Flag[4] = Flag[4] + 1\n");
    writeFile(game.path() / "scene.txt", "SaveDataSave(3, \"mid\")\nFlag[3] = Flag[3] + 1\nWait(1000)\n");
    writeFile(game.path() / "input.txt", "500 shot mid\n");
    auto play = [&](const std::string& shots, std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--input", (game.path() / "input.txt").string(), "--screenshot-dir",
                                              (game.path() / shots).string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runQeliHeadless(game.path().string(), arguments);
    };
    QeliRun first = play("first", {});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    QeliRun second = play("second", {"--load", "3"});
    ASSERT_EQ(second.exitCode, 0) << second.output;

    JsonValue dump = dumpOf(second);
    EXPECT_EQ(dump.members["flags"], dumpOf(first).members["flags"]) << dump.dump();
    EXPECT_EQ(dump.members["flags"].members["5"].number, 1) << "the top of the start script ran only once";
    EXPECT_EQ(dump.members["flags"].members["4"].number, 1) << "the caller went on after the call";
    EXPECT_EQ(dump.members["strings"].members["2"].text, "kept");
    EXPECT_EQ(dump.members["globalFlags"].members["1"].number, 1);
    const std::vector<uint8_t> picture = bytesOf(game.path() / "first/mid.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(bytesOf(game.path() / "second/mid.png"), picture);

    // What the tool shows of the slot: its texts, the thumbnail's size, the frames and positions.
    const std::string slot = (game.path() / "savedata.003").string();
    ToolRun info = runTool("save info " + slot);
    ASSERT_EQ(info.exitCode, 0) << info.output;
    auto json = parseJson(info.output);
    ASSERT_TRUE(json) << info.output;
    EXPECT_EQ(json->members["comment"].text, "mid");
    EXPECT_EQ(json->members["thumbnail"].members["width"].number, 80);
    ASSERT_EQ(json->members["frames"].items.size(), 2u);
    EXPECT_EQ(json->members["frames"].items[1].members["script"].text, "scene.txt");
    EXPECT_EQ(json->members["frames"].items[1].members["position"].number, 0);
    graphics::Surface thumbnail = thumbnailOf(slot, game.path() / "thumb.png");
    EXPECT_EQ(thumbnail.pixel(30, 30) & 0xFFFFFF, 0xFFFFFFu) << "white around the picture";
    EXPECT_EQ(thumbnail.pixel(14, 14) & 0xFFFFFF, 0x0000FFu) << "the blue picture at 100, 100 is at 12.5, 12.5";
}

}  // namespace
}  // namespace qeli::testing
