// The window-size dialog's controls as the display modes and the player's preferences open them,
// and what OK stores.
#include <gtest/gtest.h>

#include "app/display_size_dialog.h"

namespace qeli::app {
namespace {

using platform::DisplayMode;

const std::vector<DisplayMode> kModes = {
    {1920, 1080, 32}, {1024, 768, 16}, {1024, 768, 32}, {800, 600, 8}, {800, 600, 24}, {640, 480, 32}, {1024, 768, 24},
};

TEST(DisplaySizeDialog, ListsEachSizeOnceWhereDepthsFollowEachOther) {
    saved::Preferences preferences;
    preferences.displaySizeMode = 2;
    preferences.chosenDisplayWidth = 800;
    preferences.chosenDisplayHeight = 600;
    auto opening = displaySizeDialogOpening(kModes, preferences);
    EXPECT_EQ(opening.entries,
              (std::vector<std::string>{"1920×1080", "1024×768", "800×600", "640×480", "1024×768"}));
    EXPECT_EQ(opening.checkedMode, 2);
    EXPECT_EQ(opening.selected, 2);

    // A size the display no longer offers selects nothing; a mode the dialog does not know checks nothing.
    preferences.displaySizeMode = 7;
    preferences.chosenDisplayWidth = 1280;
    auto unknown = displaySizeDialogOpening(kModes, preferences);
    EXPECT_EQ(unknown.checkedMode, -1);
    EXPECT_EQ(unknown.selected, -1);
}

TEST(DisplaySizeDialog, OkStoresTheCheckedModeAndTheSelectedSizeOrKeepsThem) {
    saved::Preferences preferences;
    preferences.displaySizeMode = 2;
    preferences.chosenDisplayWidth = 1280;
    preferences.chosenDisplayHeight = 1024;
    const struct {
        int checked, selected;
        int32_t mode, width, height;
    } cases[] = {
        {0, -1, 0, 1280, 1024},   // AUTO with no size selected keeps the size
        {-1, 3, 0, 640, 480},     // no button checked keeps the mode
        {2, 1, 2, 1024, 768},
        {1, 9, 1, 1024, 768},     // an index past the list changes nothing
    };
    for (const auto& c : cases) {
        platform::DisplaySizeDialogState state{c.checked, {}, c.selected};
        acceptDisplaySizeDialog(state, kModes, preferences);
        EXPECT_EQ(preferences.displaySizeMode, c.mode) << c.checked << " " << c.selected;
        EXPECT_EQ(preferences.chosenDisplayWidth, c.width) << c.checked << " " << c.selected;
        EXPECT_EQ(preferences.chosenDisplayHeight, c.height) << c.checked << " " << c.selected;
    }
}

}  // namespace
}  // namespace qeli::app
