// The history's ring and its block in a save slot: wrapping, taking the newest page back, the
// block's bytes and what its reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/history_block.h"
#include "interaction/history_ring.h"

namespace qeli::interaction {
namespace {

HistoryPage numberedPage(int32_t n) { return {{CharacterRecord{10, 3, n, 0, {'A', 0}, 0, -1}}, {}}; }
int32_t numberOf(const HistoryPage& page) { return page.characters.at(0).x; }

TEST(HistoryRingTest, AfterAThousandPagesTheOldestShownIsTheSecondRecorded) {
    HistoryRing ring;
    EXPECT_TRUE(ring.empty());
    for (int32_t n = 1; n <= 1000; ++n) ring.add(numberedPage(n));
    EXPECT_EQ(ring.writeIndex(), 0u);
    EXPECT_EQ(ring.oldestIndex(), 1u);
    ASSERT_EQ(ring.pageCount(), 999u);
    EXPECT_EQ(numberOf(ring.page(0)), 2);
    EXPECT_EQ(numberOf(ring.page(998)), 1000);

    ring.add(numberedPage(1001));
    EXPECT_EQ(numberOf(ring.page(0)), 3);
    EXPECT_EQ(numberOf(ring.page(998)), 1001);

    EXPECT_EQ(numberOf(ring.removeNewest()), 1001);
    EXPECT_EQ(numberOf(ring.page(ring.pageCount() - 1)), 1000);
    ring.reset();
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.pageCount(), 0u);
    EXPECT_TRUE(ring.removeNewest().characters.empty());
}

TEST(HistoryBlockTest, WritesCountRecordsAndZeroEndedVoiceNames) {
    HistoryRing ring;
    ring.add({{CharacterRecord{10, 3, -2, 24, {0x82, 0xA0}, 1, 0x0000FF}}, "a.ogg\tb.ogg"});
    ring.add({{CharacterRecord{11, 7, 0, 48, {}, 0, 0}}, {}});
    std::vector<uint8_t> block;
    writeHistoryBlock(ring, block);
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0,                                                 // one record
        10, 0, 0, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 24, 0, 0, 0,  // window, kind, x, y
        0x82, 0xA0, 0, 0, 1, 0, 0, 0, 0xFF, 0, 0, 0,                  // character, unused, font, colour
        12, 0, 0, 0, 'a', '.', 'o', 'g', 'g', '\t', 'b', '.', 'o', 'g', 'g', 0,
        1, 0, 0, 0,
        11, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0,  // no voice
    };
    EXPECT_EQ(block, expected);
    files::Result<HistoryRing> read = readHistoryBlock(block);
    ASSERT_TRUE(read.ok()) << read.reason();
    ASSERT_EQ(read->pageCount(), 2u);
    EXPECT_EQ(read->page(0), ring.page(0));
    EXPECT_EQ(read->page(1), ring.page(1));
}

// A wrapped ring is saved from its oldest page on and, read back, shows the same pages.
TEST(HistoryBlockTest, AWrappedRingReadsBackAsTheSamePages) {
    HistoryRing ring;
    for (int32_t n = 1; n <= 1200; ++n) ring.add(numberedPage(n));
    std::vector<uint8_t> block;
    writeHistoryBlock(ring, block);
    files::Result<HistoryRing> read = readHistoryBlock(block);
    ASSERT_TRUE(read.ok()) << read.reason();
    ASSERT_EQ(read->pageCount(), 999u);
    EXPECT_EQ(numberOf(read->page(0)), 202);
    EXPECT_EQ(numberOf(read->page(998)), 1200);
}

TEST(HistoryBlockTest, RefusesBlocksThatEndInsideAPage) {
    HistoryRing ring;
    ring.add({{CharacterRecord{}}, "v.ogg"});
    std::vector<uint8_t> whole;
    writeHistoryBlock(ring, whole);
    const std::vector<std::vector<uint8_t>> cases = {
        {whole.begin(), whole.end() - 1},   // voice names cut
        {whole.begin(), whole.begin() + 20},  // records cut
        {whole.begin(), whole.begin() + 2},   // count cut
        {0xFF, 0xFF, 0xFF, 0xFF},             // negative count
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},  // names longer than the block
    };
    for (const auto& bytes : cases) EXPECT_FALSE(readHistoryBlock(bytes).ok()) << bytes.size();
    EXPECT_TRUE(readHistoryBlock({}).ok());
}

}  // namespace
}  // namespace qeli::interaction
