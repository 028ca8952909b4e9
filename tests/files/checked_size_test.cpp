#include <gtest/gtest.h>

#include <optional>

#include "files/checked_size.h"

namespace qeli::files {
namespace {

TEST(CheckedSize, OverflowAndLimitsAreRefusedNotWrapped) {
    constexpr uint64_t kMax = UINT64_MAX;
    struct Case {
        uint64_t width, height, bits, alignment, limit;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {3, 2, 24, 4, kMax, 24},              // 9 bytes a row, padded to 12
        {5, 1, 1, 4, kMax, 4},                // BMP rows of bits
        {5, 1, 4, 1, kMax, 3},                // packed rows round up to whole bytes
        {3, 2, 24, 4, 23, std::nullopt},      // one byte over the limit
        {0x7FFFFFFF, 0x7FFFFFFF, 32, 4, kMax, uint64_t{0x7FFFFFFF} * 4 * 0x7FFFFFFF},
        {kMax / 2, 1, 32, 1, kMax, std::nullopt},       // bits overflow
        {uint64_t{1} << 40, uint64_t{1} << 30, 8, 1, kMax, std::nullopt},  // rows overflow
        {1, 1, 8, 0, kMax, std::nullopt},     // no alignment is no size
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageBytes(c.width, c.height, c.bits, c.alignment, c.limit), c.bytes) << c.width << "x" << c.height;
    EXPECT_EQ(checkedSum(kMax, 1), std::nullopt);
    EXPECT_EQ(checkedProduct(uint64_t{1} << 32, uint64_t{1} << 32), std::nullopt);
}

TEST(CheckedSize, RangesInsideABuffer) {
    EXPECT_TRUE(fitsWithin(0, 10, 10));
    EXPECT_TRUE(fitsWithin(10, 0, 10));
    EXPECT_FALSE(fitsWithin(11, 0, 10));
    EXPECT_FALSE(fitsWithin(4, 7, 10));
    EXPECT_FALSE(fitsWithin(UINT64_MAX, 2, 10)) << "an offset and length whose sum wraps";
    EXPECT_FALSE(fitsWithin(2, UINT64_MAX, 10));
}

}  // namespace
}  // namespace qeli::files
