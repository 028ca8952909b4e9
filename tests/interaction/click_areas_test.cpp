// The definition forms of the AreaSet... commands and the ids a key wait gives its areas.
#include <gtest/gtest.h>

#include <vector>

#include "interaction/area_definition.h"
#include "interaction/key_wait.h"
#include "interaction/key_wait_session.h"
#include "support/engine_fixture.h"

namespace qeli::interaction {
namespace {

class AreaDefinitionTest : public testing::EngineTest {};

// Each case parses the first count values of one sixteen-value list, so forms differ only in how
// many values they read.
TEST_F(AreaDefinitionTest, EachFormFillsItsFields) {
    const std::vector<int32_t> all{1, 10, 20, 30, 40, 2, 5, 6, 100, 101, 102, 103, 104, 105, 106, 107};
    struct Case {
        size_t count;
        AreaDefinition expected;
    } cases[] = {
        {5, {true, 1, {10, 20, 30, 40}}},
        {11, {true, 1, {10, 20, 30, 40}, 2, 5, 6, 100, 101, -1, 102}},
        {12, {true, 1, {10, 20, 30, 40}, 2, 5, 6, 100, 101, 103, 102}},
        {14, {true, 1, {10, 20, 30, 40}, 2, 5, 6, 100, 101, -1, 102, 103, 104, 105}},
        {15, {true, 1, {10, 20, 30, 40}, 2, 5, 6, 100, 101, 103, 102, 104, 105, 106}},
        {16, {true, 1, {10, 20, 30, 40}, 2, 5, 6, 100, 101, 103, 102, 104, 105, 106}},
    };
    for (const Case& c : cases) {
        AreaDefinition d;
        // The preset sound must not survive: each form leaves the sound fields as its case
        // expects, so a stale 77 shows up as a mismatch.
        d.focusSound = 77;
        parseAreaDefinition(d, "AreaSetSkip", std::span(all).first(c.count));
        const auto& e = c.expected;
        EXPECT_EQ(std::tie(d.enabled, d.layer, d.rect.left, d.rect.top, d.rect.right, d.rect.bottom, d.imageLayer,
                           d.imageX, d.imageY, d.normalCell, d.focusedCell, d.extraCell, d.disabledCell),
                  std::tie(e.enabled, e.layer, e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, e.imageLayer,
                           e.imageX, e.imageY, e.normalCell, e.focusedCell, e.extraCell, e.disabledCell))
            << c.count;
        EXPECT_EQ(std::tie(d.focusSound, d.selectSound, d.disabledClickSound),
                  std::tie(e.focusSound, e.selectSound, e.disabledClickSound))
            << c.count;
    }
}

// Eight is not a supported count: the switch and rectangle are set and the image layer stays -1.
TEST_F(AreaDefinitionTest, NoParameterDisablesAndKeepsTheRestUnsupportedCountsKeepTheRectangle) {
    AreaDefinition d;
    const std::vector<int32_t> eight{1, 10, 20, 30, 40, 2, 5, 6};
    parseAreaDefinition(d, "AreaSetWindowErase", eight);
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.rect.right, 30);
    EXPECT_EQ(d.imageLayer, -1);
    // With no values only the switch turns off; the rectangle from the previous parse stays.
    parseAreaDefinition(d, "AreaSetWindowErase", {});
    EXPECT_FALSE(d.enabled);
    EXPECT_EQ(d.rect.right, 30);
    // Too few for a rectangle: everything but the switch is reset.
    parseAreaDefinition(d, "AreaSetWindowErase", std::span(eight).first(3));
    EXPECT_FALSE(d.enabled);
    EXPECT_EQ(d.layer, -1);
}

// Ids are handed out from 2 in field order, only to buttons whose mask bit is set. keyInSkip takes
// one even with mask 0, and firstUser follows the last id given, for example skip 2, keyInSkip 3,
// subMenu 4, firstUser 5.
TEST(KeyWaitIds, OnlyTheFunctionMasksButtonsTakeIds) {
    namespace fn = key_wait_function;
    struct Case {
        int32_t mask;
        KeyWaitIds expected;
    } cases[] = {
        {0x7FF, {2, 3, 4, 5, 6, 7, 8, 9}},
        {0, {-1, -1, -1, -1, -1, 2, -1, 3}},
        {fn::kSkip | fn::kSubMenu | fn::kUserAreas, {-1, -1, 2, -1, -1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const KeyWaitIds ids = keyWaitIds(c.mask);
        const KeyWaitIds& e = c.expected;
        EXPECT_EQ(std::tie(ids.history, ids.erase, ids.skip, ids.autoMode, ids.alreadySkip, ids.keyInSkip, ids.subMenu,
                           ids.firstUser),
                  std::tie(e.history, e.erase, e.skip, e.autoMode, e.alreadySkip, e.keyInSkip, e.subMenu, e.firstUser))
            << std::hex << c.mask;
    }
}

}  // namespace
}  // namespace qeli::interaction
