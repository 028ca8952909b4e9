/*
 * Checks InstanceLock: one holder per name until that holder is released, and where the lock file
 * goes when XDG_RUNTIME_DIR is unset. The fixture saves XDG_RUNTIME_DIR, TMPDIR and
 * XDG_STATE_HOME, clears the first and points the other two into a scratch folder, and its
 * destructor puts all three back so later tests see the environment they had. The expected place
 * is $TMPDIR/qeli-<uid>, a 0700 folder holding a 0600 file that contains the lock's name. A folder
 * there that is a link or is open to group or others, or a link at the file's own path, sends the
 * lock to $XDG_STATE_HOME/qeli instead and leaves what was there as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "platform/instance_lock.h"
#include "support/engine_fixture.h"
#include "support/files_helpers.h"

namespace qeli::platform {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLock, OneHolderPerNameUntilReleased) {
    // The names differ only in their path part, and each is locked on its own; resetting the first
    // holder frees its name for the next acquire.
    auto first = InstanceLock::acquire("Global\\QeliSystemRunning-/games/a");
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceLock::acquire("Global\\QeliSystemRunning-/games/a"));
    auto other = InstanceLock::acquire("Global\\QeliSystemRunning-/games/b");
    EXPECT_TRUE(other);
    first.reset();
    EXPECT_TRUE(InstanceLock::acquire("Global\\QeliSystemRunning-/games/a"));
}

// Without a runtime folder: the lock goes under $TMPDIR (here a scratch folder), with the user's own
// state folder (also in the scratch folder) as the fallback.
class LockFolderTest : public ::testing::Test {
protected:
    LockFolderTest() {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_STATE_HOME"}) {
            const char* value = std::getenv(name);
            // nullopt rather than an empty string records a variable that was unset, so the
            // destructor unsets it instead of setting it empty.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", scratch.file("tmp").c_str(), 1);
        ::setenv("XDG_STATE_HOME", scratch.file("state").c_str(), 1);
        // Only $TMPDIR itself is made; the qeli-<uid> folder inside it is left for acquire to
        // create, or for a test to plant first.
        fs::create_directories(scratch.file("tmp"));
    }
    ~LockFolderTest() override {
        for (const auto& [name, value] : m_saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // For uid 1000, for example, this is <scratch>/tmp/qeli-1000.
    fs::path sharedFolder() const { return scratch.path() / "tmp" / ("qeli-" + std::to_string(::getuid())); }
    // symlink_status reads a link's own permissions rather than its target's, and the mask keeps
    // just the permission bits.
    static fs::perms mode(const fs::path& p) { return fs::symlink_status(p).permissions() & fs::perms::mask; }

    testing::ScratchFolder scratch;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(LockFolderTest, FolderAndFileAreTheUsersAlone) {
    auto lock = InstanceLock::acquire("game");
    ASSERT_TRUE(lock);
    EXPECT_EQ(fs::path(lock->path()).parent_path(), sharedFolder());
    EXPECT_EQ(mode(sharedFolder()), fs::perms::owner_all);
    EXPECT_EQ(mode(lock->path()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing::readFileText(lock->path()), "game");
}

// Another user's folder (or one that others may enter or write) is never used: its maker could put
// a link where the lock file goes.
TEST_F(LockFolderTest, AFolderOthersCanEnterIsNotUsed) {
    // 0777 and 0750: even read and enter rights for the group are enough to refuse the folder. The
    // folder is removed after each case so the next case plants it afresh.
    for (fs::perms planted : {fs::perms::all, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec}) {
        SCOPED_TRACE(static_cast<int>(planted));
        fs::create_directories(sharedFolder());
        fs::permissions(sharedFolder(), planted);
        auto lock = InstanceLock::acquire("game");
        ASSERT_TRUE(lock);
        EXPECT_EQ(fs::path(lock->path()).parent_path(), scratch.path() / "state" / "qeli");
        EXPECT_TRUE(fs::is_empty(sharedFolder()));
        EXPECT_EQ(mode(sharedFolder()), planted) << "someone else's folder is left as it is";
        fs::remove_all(sharedFolder());
    }
}

TEST_F(LockFolderTest, ALinkInPlaceOfTheFolderIsNotUsed) {
    fs::create_directories(scratch.file("elsewhere"));
    fs::permissions(scratch.file("elsewhere"), fs::perms::owner_all);
    // The link's target is a 0700 folder, yet the lock still goes to the fallback and nothing is
    // written through the link.
    fs::create_directory_symlink(scratch.file("elsewhere"), sharedFolder());
    auto lock = InstanceLock::acquire("game");
    ASSERT_TRUE(lock);
    EXPECT_EQ(fs::path(lock->path()).parent_path(), scratch.path() / "state" / "qeli");
    EXPECT_TRUE(fs::is_empty(scratch.file("elsewhere")));
}

TEST_F(LockFolderTest, APlantedLinkIsNotFollowedAndItsTargetIsUntouched) {
    std::string target = scratch.file("players-file");
    testing::writeFile(target, "the player's own words");
    fs::create_directories(sharedFolder());
    fs::permissions(sharedFolder(), fs::perms::owner_all);
    // pathFor gives where the lock file would go, so the link sits at the exact path that acquire
    // would open.
    fs::create_symlink(target, InstanceLock::pathFor("game"));
    auto lock = InstanceLock::acquire("game");
    ASSERT_TRUE(lock);
    EXPECT_EQ(fs::path(lock->path()).parent_path(), scratch.path() / "state" / "qeli");
    EXPECT_EQ(testing::readFileText(target), "the player's own words");
    // A second acquire of the same name fails, so the name stays locked from the fallback folder.
    EXPECT_FALSE(InstanceLock::acquire("game")) << "the lock still works from the fallback folder";
}

// A lock file left by an earlier run keeps its contents: it is never truncated or rewritten.
TEST_F(LockFolderTest, AnExistingLockFileIsLeftAsItIs) {
    // Acquiring and at once releasing leaves the folder and file in place, which gives a file to
    // overwrite before the second acquire.
    InstanceLock::acquire("game").reset();
    std::string path = InstanceLock::pathFor("game");
    testing::writeFile(path, "earlier");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    auto lock = InstanceLock::acquire("game");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->path(), path);
    EXPECT_EQ(testing::readFileText(path), "earlier");
}

}  // namespace
}  // namespace qeli::platform
