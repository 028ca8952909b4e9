/*
 * Runs the command-line tool's save info on a System.dat with a zeroed header size and on an
 * Already.dat cut short, and expects each run to fail with exit code 1 and a message naming the
 * damage on standard error. The info helper builds a shell command that discards standard output,
 * sends standard error to a log in the fixture's folder and then reads that log back.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "saved/already_data_format.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "saved/system_data_format.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"
#include "support/run_tool.h"

namespace qeli::saved {
namespace {

class DamagedFileInfo : public testing::EngineTest {
protected:
    // `qeli-tool save info FILE`: its exit code and what it said on standard error.
    std::pair<int, std::string> info(const std::string& file) {
        // The shell's redirect truncates the log, so each call sees only its own run's messages.
        const std::string log = folder.file("info.log");
        int status = std::system((std::string(QELI_TOOL) + " save info " + file + " >/dev/null 2>" + log).c_str());
        // A run ended by a signal reports -1, which can never pass for the expected exit code 1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::readFileText(log)};
    }
};

// `save info` never shows a file that is not whole as data: it names the damage and fails.
TEST_F(DamagedFileInfo, SaveInfoReportsTornFilesWithANonZeroExit) {
    std::vector<uint8_t> system = encodeSystemData(preferences, this->system, 0);
    // Zeroes the four bytes at offset 16, the header size that the expected message reports as 0.
    std::fill_n(system.begin() + 16, 4, 0);
    readText.flagsFor("start.qls", 4)[1] = 1;
    const std::vector<uint8_t> already = encodeAlreadyData(readText);
    testing::writeFile(folder.file("System.dat"), system);
    // Already.dat loses its last 5 bytes, so its contents end short of what it describes.
    testing::writeFile(folder.file("Already.dat"), std::vector<uint8_t>(already.begin(), already.end() - 5));

    auto [systemExit, systemSaid] = info(folder.file("System.dat"));
    EXPECT_EQ(systemExit, 1);
    EXPECT_NE(systemSaid.find("is damaged or is not a save slot, System.dat or Already.dat: the header size is 0"),
              std::string::npos)
        << systemSaid;
    // Run again through runTool, the same command gives no output, so nothing from the damaged
    // file is shown as data.
    EXPECT_EQ(testing::runTool("save info " + folder.file("System.dat")).output, "");

    auto [alreadyExit, alreadySaid] = info(folder.file("Already.dat"));
    EXPECT_EQ(alreadyExit, 1);
    EXPECT_NE(alreadySaid.find("is a damaged Already.dat"), std::string::npos) << alreadySaid;
}

}  // namespace
}  // namespace qeli::saved
