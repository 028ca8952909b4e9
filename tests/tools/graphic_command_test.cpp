// Runs `qeli-tool graphic` as users do: a container taken apart and put together again must come
// out byte for byte the same, and damaged input must fail with an exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "graphics/cell_table.h"
#include "graphics/graphic_container.h"
#include "support/engine_fixture.h"
#include "support/picture_writer.h"

namespace qeli {
namespace {

// Runs the graphic subcommand through the shell with both of its outputs in tool.out, which each
// run overwrites.
class GraphicCommandTest : public testing::EngineTest {
protected:
    int tool(const std::string& arguments, const std::string& environment = "") {
        // An environment prefix such as NAME=value before the program sets that variable for the
        // tool's process only.
        std::string command = environment + " " + QELI_TOOL + " graphic " + arguments + " > tool.out 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::vector<uint8_t> bytes = read("tool.out");
        return {bytes.begin(), bytes.end()};
    }
    // A file that cannot be opened reads as an empty vector.
    std::vector<uint8_t> read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(GraphicCommandTest, UnpackAndPackGiveTheSameContainer) {
    testing::PngFixture png;
    png.width = 2;
    png.colourType = 6;
    png.rows = {{1, 2, 3, 4, 5, 6, 7, 8}};
    std::vector<uint8_t> tagged = testing::pngFile(png);
    // Overwrites the three letters after the first byte of the PNG signature, so the colour image
    // carries the GNP tag that --gnp must write back.
    std::copy_n("GNP", 3, tagged.begin() + 1);
    testing::BmpFixture bmp;
    bmp.width = 2;
    bmp.pixels = {9, 9, 9, 8, 8, 8, 0, 0};
    // The third record is all zeros; the round trip must keep it along with every field of the
    // others.
    std::vector<graphics::CellRecord> cells{{{0, 0, 1, 1, 100, 2, 7, 0}}, {{1, 0, 0, 0, 0, 0, 0, 1}}, {}, {{0, 0, 0, 0, 0, 0, 0, 2}},
                                            {{5, 6, 7, 8, 9, 10, 11, 12}}};
    std::vector<uint8_t> original = graphics::writeContainer(2, tagged, testing::bmpFile(bmp), graphics::encodeCellTable(cells));
    write("original.qlg", original);

    ASSERT_EQ(tool("info original.qlg"), 0);
    ASSERT_EQ(tool("unpack original.qlg parts"), 0);
    ASSERT_EQ(tool("pack again.qlg --colour parts/colour.png --alpha parts/alpha.bmp --cells parts/cells.txt --colour-key --gnp"), 0);
    // Unpacking and then packing again must reproduce the container byte for byte, cell table
    // included.
    EXPECT_EQ(read("again.qlg"), original);
}

TEST_F(GraphicCommandTest, BadInputFails) {
    // Only a few header bytes and nothing after them; both info and unpack must fail with 1.
    write("broken.qlg", {'Q', 'L', 'G', 0, 0, 0, 0, 0, 64, 0, 0, 0});
    EXPECT_EQ(tool("info broken.qlg"), 1);
    EXPECT_EQ(tool("unpack broken.qlg out"), 1);
    write("cells.txt", {'j', 'u', 'm', 'p', '\n'});
    write("not_a_picture.png", {1, 2, 3});
    // The tool takes jump as no cell line and the three bytes as no picture, so each pack fails
    // with 1.
    EXPECT_EQ(tool("pack out.qlg --cells cells.txt"), 1);
    EXPECT_EQ(tool("pack out.qlg --colour not_a_picture.png"), 1);
    // An unknown subcommand is a usage error and exits with 2.
    EXPECT_EQ(tool("frobnicate x"), 2);
}

// Files found by fuzzing are refused with their reason and in bounded memory: the sanitizer of the
// test build ends the tool with exit code 86 if it asks for a block above 40 MB.
TEST_F(GraphicCommandTest, HostileFilesAreRefusedWithTheirReasonInBoundedMemory) {
    const std::string chunk = "PNG: tEXt chunk of 2147483392 bytes runs past the end of the file";
    struct Case {
        const char* file;
        std::string reason;
    } cases[] = {
        {"png/text_chunk_2gb.png", "reason: " + chunk},
        {"qlg/text_chunk_2gb.qlg", "reason: QLG colour image: " + chunk},
    };
    for (const Case& c : cases) {
        std::string path = std::string(QELI_SOURCE_DIR) + "/tests/malformed/" + c.file;
        // Exit code 1 rather than 86 shows the chunk length was refused before any block of that
        // size was requested.
        EXPECT_EQ(tool("info " + path, "ASAN_OPTIONS=max_allocation_size_mb=40:allocator_may_return_null=0:exitcode=86"), 1)
            << output();
        // The reason names the chunk and, for the container, the image it sits in.
        EXPECT_NE(output().find(c.reason), std::string::npos) << output();
    }
}

}  // namespace
}  // namespace qeli
