// Kills a process at random moments while it writes System.dat and Already.dat, and checks after
// every kill that each file is whole (the old or the new version) and that the next start settles
// whatever the killed write left. QELI_KILL_ROUNDS sets the number of kills (scripts/kill-campaign
// runs 100); the figures go to standard output.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/file_system.h"
#include "saved/already_data_format.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "saved/system_data_file.h"
#include "saved/system_data_format.h"
#include "support/engine_fixture.h"

namespace qeli::saved {
namespace {

namespace fs = std::filesystem;

class KillSafety : public testing::EngineTest {
protected:
    // Two versions of each file, big enough that a write takes a while.
    void prepare(int version) {
        auto& data = *systemVersions[version];
        data.read = true;
        data.globalFlags.fill(version + 1);
        for (auto& s : data.globalStrings) s = std::string(30, static_cast<char>('a' + version));
        auto& record = *alreadyVersions[version];
        for (int i = 0; i < 200; ++i) record.flagsFor("script" + std::to_string(i) + ".qls", 500)[version] = 1;
        systemBytes[version] = encodeSystemData(preferences, data, preferences.playTimeNow());
        alreadyBytes[version] = encodeAlreadyData(record);
    }

    [[noreturn]] void writeForever() {
        for (int i = 0;; ++i) {
            writeSystemData(settings, preferences, *systemVersions[i % 2]);
            writeAlreadyData(settings, *alreadyVersions[i % 2]);
        }
    }

    std::unique_ptr<SystemData> systemVersions[2] = {std::make_unique<SystemData>(), std::make_unique<SystemData>()};
    std::unique_ptr<ReadTextRecord> alreadyVersions[2] = {std::make_unique<ReadTextRecord>(),
                                                          std::make_unique<ReadTextRecord>()};
    std::vector<uint8_t> systemBytes[2], alreadyBytes[2];
};

int rounds() {
    const char* text = std::getenv("QELI_KILL_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 15;
}

bool isOneOf(const std::vector<uint8_t>& bytes, const std::vector<uint8_t> (&versions)[2]) {
    return bytes == versions[0] || bytes == versions[1];
}

TEST_F(KillSafety, EveryKillLeavesWholeFilesAndTheNextStartSettlesTheRest) {
    settings.continueWithoutWriting = true;  // a failed write gives up at once instead of asking
    prepare(0);
    prepare(1);
    ASSERT_TRUE(writeSystemData(settings, preferences, *systemVersions[0]));
    ASSERT_TRUE(writeAlreadyData(settings, *alreadyVersions[0]));

    std::mt19937 random(std::random_device{}());
    const int total = rounds();
    int withLeftovers = 0, wholeAfterKill = 0, settled = 0;
    for (int round = 0; round < total; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever();
        usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        auto system = platform::readWholeFile(folder.file("System.dat"));
        auto already = platform::readWholeFile(folder.file("Already.dat"));
        const bool whole = system && isOneOf(*system, systemBytes) && already && isOneOf(*already, alreadyBytes);
        EXPECT_TRUE(whole) << "round " << round;
        wholeAfterKill += whole;
        const char* leftovers[] = {"System.dat.tmp", "System.dat.bak", "Already.dat.tmp"};
        bool found = false;
        for (const char* name : leftovers) found |= fs::exists(folder.file(name));
        withLeftovers += found;

        // The next start: both files read whole, nothing left beside them, nothing refused.
        files::EngineSettings nextSettings;
        saved::Preferences state;
        auto data = std::make_unique<SystemData>();
        ReadTextRecord record;
        EXPECT_TRUE(readSystemData(nextSettings, state, *data)) << "round " << round;
        EXPECT_TRUE(readAlreadyData(nextSettings, record)) << "round " << round;
        bool clean = !data->writesRefused && !record.writesRefused &&
                     platform::readWholeFile(folder.file("System.dat")) == system;
        for (const char* name : leftovers) clean &= !fs::exists(folder.file(name));
        EXPECT_TRUE(clean) << "round " << round;
        settled += clean;
    }
    std::printf("kills: %d; whole System.dat and Already.dat after the kill: %d; kills that left a temporary or "
                "backup file: %d; next starts that read both files and left nothing beside them: %d\n",
                total, wholeAfterKill, withLeftovers, settled);
}

}  // namespace
}  // namespace qeli::saved
