// The characters a box's face is made for: all of code page 932, the punctuation and symbols games
// write every day and the rarer kanji included.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp932_characters.h"

namespace qeli::platform {
namespace {

TEST(Cp932Characters, HoldWhatGamesWrite) {
    std::vector<char32_t> characters = cp932Characters();
    EXPECT_TRUE(std::is_sorted(characters.begin(), characters.end()));
    EXPECT_EQ(std::adjacent_find(characters.begin(), characters.end()), characters.end());
    // … ※ ― ① ～ ｱ 鬱 髙 (an extension's kanji), A
    for (char32_t c : {U'…', U'※', U'―', U'①', U'～', U'ｱ', U'鬱', U'髙', U'A'})
        EXPECT_TRUE(std::binary_search(characters.begin(), characters.end(), c)) << std::hex << uint32_t(c);
    EXPECT_FALSE(std::binary_search(characters.begin(), characters.end(), U'\uFFFD'));
    EXPECT_FALSE(std::binary_search(characters.begin(), characters.end(), U'한')) << "not in the code page";
    EXPECT_GT(characters.size(), 7000u);
}

}  // namespace
}  // namespace qeli::platform
