// Kills a process at random moments while it saves into a slot, and checks after every kill that
// the slot file is whole: the previous save or the new one. QELI_KILL_ROUNDS sets the number of
// kills (scripts/kill-campaign runs 100); the figures go to standard output.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/application.h"
#include "platform/file_system.h"
#include "script/script_loader.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::app {
namespace {

namespace fs = std::filesystem;

int rounds() {
    const char* text = std::getenv("QELI_KILL_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 15;
}

TEST(SlotKillSafety, EveryKillLeavesThePreviousSaveOrTheNewOne) {
    testing::installHeadlessBackend();
    testing::ScratchFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    testing::writeFile(folder.file("scene.txt"), "Flag[1] = 1\n");
    auto app = std::make_unique<Application>();
    app->renderer.setFrameSize(640, 480);
    app->renderer.newLayerSet();
    script::loadScript(app->context, "scene.txt");
    // Two versions, big enough that a write takes a while; virtual time stands still, so each
    // version's bytes are the same every time it is written.
    auto version = [&](int v) {
        std::fill(app->context.flags.begin(), app->context.flags.end(), v + 1);
        for (auto& s : app->context.strings) s = std::string(20, char('a' + v));
    };
    std::vector<uint8_t> bytes[2];
    for (int v : {0, 1}) {
        version(v);
        ASSERT_TRUE(app->saves.writeSave(app->saves.fileName(7), "v"));
        bytes[v] = platform::readWholeFile(folder.file("savedata.007")).value_or(std::vector<uint8_t>{});
    }
    ASSERT_NE(bytes[0], bytes[1]);

    std::mt19937 random(std::random_device{}());
    const int total = rounds();
    int whole = 0;
    for (int round = 0; round < total; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                version(i % 2);
                app->saves.writeSave(app->saves.fileName(7), "v");
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        auto now = platform::readWholeFile(folder.file("savedata.007"));
        const bool ok = now && (*now == bytes[0] || *now == bytes[1]);
        EXPECT_TRUE(ok) << "round " << round;
        whole += ok;
    }
    std::printf("kills while saving a slot: %d; the slot whole after the kill: %d\n", total, whole);
    app.reset();
    fs::current_path(previous);
}

}  // namespace
}  // namespace qeli::app
