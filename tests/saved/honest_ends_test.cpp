// Runs that cannot go on end with a non-zero exit, one line naming the file and the reason, and a
// dump that says so; the player's files are kept through every such end.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "saved/system_data_format.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/json_value.h"
#include "support/run_qeli.h"

namespace qeli::saved {
namespace {

namespace fs = std::filesystem;
using testing::dumpOf;
using testing::JsonValue;

// A missing member and an empty one both read as the empty string.
std::string member(const JsonValue& value, const std::string& name) {
    auto found = value.members.find(name);
    return found == value.members.end() ? std::string() : found->second.text;
}

// Captions in the order the dump lists its boxes; a dump with no "boxes" member gives an empty
// list.
std::vector<std::string> captions(const JsonValue& dump) {
    std::vector<std::string> out;
    if (auto boxes = dump.members.find("boxes"); boxes != dump.members.end())
        for (const JsonValue& box : boxes->second.items) out.push_back(member(box, "caption"));
    return out;
}

// How many lines of standard error are exactly `line` (box logs and sanitizer reports aside).
long linesEqualTo(const std::string& output, const std::string& line) {
    long n = 0;
    size_t start = 0;
    // Only lines ended by a newline are counted: for "a\nb\na" and line "a" the result is 1,
    // because the last "a" has no newline.
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        n += output.compare(start, end - start, line) == 0;
    return n;
}

// Deterministic bytes: the fixed seed gives the same string on every run, so a failure can be
// reproduced.
std::string noise(size_t size) {
    std::string out(size, 0);
    uint32_t seed = 99;
    for (char& c : out) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    return out;
}

TEST(HonestEnds, AGameWhoseStartScriptCannotBeLoadedEndsWithTheReason) {
    // error is the text expected both after "qeli: " on standard error and in the dump's error
    // member; convertBox says whether exactly one Script Convert Error box must appear.
    struct Case {
        const char* what;
        std::optional<std::string> script;
        const char* error;
        bool convertBox;
    };
    // Source whose parentheses do not match, a compiled file whose header is noise, and a short
    // hand-made compiled header followed by 36 noise bytes.
    const Case cases[] = {
        {"uncompilable source", "Flag[1] = 1\nFlag[2] = (\n",
         "start.qls:2: cannot be compiled: Parenthesis Symmetry Error（括弧()対応エラー）", true},
        {"damaged compiled", "QLS" + noise(300), "start.qls: damaged compiled script: the header size does not fit the file",
         true},
        {"compiled, tables outside", std::string("QLS\0\0\0\0\0\x30\0\0\0", 12) + noise(36),
         "start.qls: damaged compiled script: the code stream lies outside the file", true},
    };
    for (const Case& c : cases) {
        // Each case gets its own scratch folder, so no file or dump from an earlier case carries
        // over.
        testing::ScratchFolder scratch;
        const std::string game = scratch.file("game");
        fs::create_directories(game);
        if (c.script) testing::writeFile(game + "/start.qls", *c.script);
        auto run = testing::runQeliHeadless(game);
        EXPECT_EQ(run.exitCode, 1) << c.what << run.output;
        // Exactly one matching line: the reason is neither missing nor printed twice.
        EXPECT_EQ(linesEqualTo(run.output, std::string("qeli: ") + c.error), 1) << c.what << run.output;
        JsonValue dump = dumpOf(run);
        EXPECT_EQ(member(dump, "ended"), "error") << c.what;
        EXPECT_EQ(member(dump, "error"), c.error) << c.what;
        auto boxes = captions(dump);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Script Convert Error"), c.convertBox ? 1 : 0) << c.what;
    }
}

TEST(HonestEnds, AGameWhoseSystemDataCannotBeWrittenDoesNotStart) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "GlobalFlag[1] = 1\n");
    // A plain file stands where the save folder's parent should be, so the save folder cannot be
    // made and System.dat cannot be written.
    testing::writeFile(scratch.file("not-a-folder"), "x");
    auto run = testing::runQeliHeadless(game, {"--save-dir", scratch.file("not-a-folder") + "/save"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The expected message names the path and carries the error number and the system's text, as
    // the engine reports them.
    const std::string error = scratch.file("not-a-folder") + "/save/System.dat: cannot be written (error 3: " +
                              "指定されたパスが見つかりません。)";
    EXPECT_EQ(linesEqualTo(run.output, "qeli: " + error), 1) << run.output;
    JsonValue dump = dumpOf(run);
    EXPECT_EQ(member(dump, "ended"), "error");
    EXPECT_EQ(member(dump, "error"), error);
    auto boxes = captions(dump);
    // Here only the presence of the box is checked, not how many there are.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "SystemFile Write Error"), boxes.end());
}

// The damaged file stays as it was, the game plays with defaults and says so once.
TEST(HonestEnds, ADamagedSystemDataIsKeptAndTheGameStillPlays) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    testing::writeFile(game + "/start.qls", "GlobalFlag[1] = 5\nGlobalString[2] = \"kept\"\n");
    // A first clean run creates System.dat holding GlobalFlag[1] = 5.
    ASSERT_EQ(testing::runQeliHeadless(game).exitCode, 0);
    auto bytes = platform::readWholeFile(game + "/System.dat").value();
    std::fill_n(bytes.begin() + 16, 4, 0);  // the header size field
    testing::writeFile(game + "/System.dat", bytes);
    // The new script sets only GlobalFlag[3], so any other flag in the dump would have to come
    // from the damaged file.
    testing::writeFile(game + "/start.qls", "GlobalFlag[3] = 8\n");

    auto run = testing::runQeliHeadless(game);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    JsonValue dump = dumpOf(run);
    EXPECT_EQ(member(dump, "ended"), "finished");
    // GlobalFlag[1] from the first run is absent: the damaged file contributed nothing.
    EXPECT_EQ(dump.members["globalFlags"].dump(), R"({"3": 8})");
    auto boxes = captions(dump);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "SystemFile Kept"), 1);
    // The damaged bytes are untouched although the run finished normally, and no backup name was
    // made.
    EXPECT_EQ(platform::readWholeFile(game + "/System.dat"), bytes);
    EXPECT_FALSE(fs::exists(game + "/System.dat.bak"));
}

// A script that calls itself without end is stopped with a box; the game ends cleanly, and what the
// player earned is written.
TEST(HonestEnds, CallsNestedTooDeepEndTheGameWithABox) {
    testing::ScratchFolder scratch;
    const std::string game = scratch.file("game");
    // The label again is followed by a one-millisecond wait and a call back to itself, so every
    // level nests one call deeper.
    testing::writeFile(game + "/start.qls", "GlobalFlag[1] = 7\nagain\nWait(1)\nScriptCall(again)\n");
    auto run = testing::runQeliHeadless(game);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(linesEqualTo(run.output, "qeli: start.qls: script calls nested 10000 deep"), 1) << run.output;
    JsonValue dump = dumpOf(run);
    EXPECT_EQ(member(dump, "ended"), "error");
    // 10,000 levels at 1 ms each put the run's virtual time at 9999 ms or more.
    EXPECT_GE(dump.members["virtualTimeMs"].number, 9999);  // one Wait(1) per level
    auto boxes = captions(dump);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "ScriptCall Depth Error"), 1);
    auto system = platform::readWholeFile(game + "/System.dat");
    // Even after the error end, System.dat is written and whole; byte 116 + 4 is GlobalFlag[1],
    // whose low byte holds 7.
    ASSERT_TRUE(system && !systemDataDamage(*system));
    EXPECT_EQ((*system)[116 + 4], 7);  // GlobalFlag[1]
}

}  // namespace
}  // namespace qeli::saved
