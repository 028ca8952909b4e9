// Windows faces to installed faces: by kind, by the player's override, and through fontconfig to
// the IPA files Debian installs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/font_families.h"
#include "text/face_map.h"
#include "text/shift_jis.h"

namespace qeli::text {
namespace {

using Families = std::vector<std::string>;

// Each Windows face maps to one IPA family by its kind; the empty face maps to IPAGothic. Other
// names come first, followed by the family of their kind: a name containing 明朝 falls back to
// IPAMincho and an unknown name to IPAGothic.
TEST(FaceMap, WindowsFacesMapByKind) {
    struct Case {
        const char* face;
        Families families;
    };
    const Case cases[] = {
        {"", {"IPAGothic"}},
        {"ＭＳ ゴシック", {"IPAGothic"}},
        {"MS Gothic", {"IPAGothic"}},
        {"ＭＳ 明朝", {"IPAMincho"}},
        {"MS Mincho", {"IPAMincho"}},
        {"ＭＳ Ｐゴシック", {"IPAPGothic"}},
        {"MS PGothic", {"IPAPGothic"}},
        {"ＭＳ Ｐ明朝", {"IPAPMincho"}},
        {"MS UI Gothic", {"IPAPGothic"}},
        {"メイリオ", {"IPAPGothic"}},
        {"IPAMincho", {"IPAMincho", "IPAMincho"}},
        {"HG明朝E", {"HG明朝E", "IPAMincho"}},
        {"Some Face", {"Some Face", "IPAGothic"}},
    };
    // An empty FaceMap, so no player overrides apply.
    for (const Case& c : cases) EXPECT_EQ(familiesFor(c.face, {}), c.families) << c.face;
}

TEST(FaceMap, ThePlayersMappingWins) {
    FaceMap map;
    // parseFaceMapping succeeds here, so its result is dereferenced directly.
    map.overrides.push_back(*parseFaceMapping("ＭＳ 明朝=Noto Serif CJK JP"));
    EXPECT_EQ(familiesFor("ＭＳ 明朝", map), Families{"Noto Serif CJK JP"});
    // An override changes only the face it names.
    EXPECT_EQ(familiesFor("ＭＳ ゴシック", map), Families{"IPAGothic"});
    // Both sides of the '=' must be non-empty, and there must be an '='.
    for (const char* bad : {"", "=x", "x=", "no equals"}) EXPECT_FALSE(parseFaceMapping(bad)) << bad;
    // The line splits at the first '=', so the family keeps any later ones.
    EXPECT_EQ(parseFaceMapping("a=b=c")->second, "b=c");
}

TEST(FaceMap, FontconfigFindsTheIpaFiles) {
    // Gives the found file's name after resolving links, or an empty string when nothing is found
    // or canonical fails.
    auto file = [](Families families, bool bold = false) {
        auto found = platform::fontFileFor(families, bold);
        std::error_code error;
        return found ? std::filesystem::canonical(found->path, error).filename().string() : std::string();
    };
    // Skipped unless fontconfig resolves IPAMincho to ipam.ttf.
    if (file({"IPAMincho"}) != "ipam.ttf") GTEST_SKIP() << "Debian's IPA fonts are not installed";
    EXPECT_EQ(file(familiesFor("ＭＳ 明朝", {})), "ipam.ttf");
    EXPECT_EQ(file(familiesFor("ＭＳ Ｐゴシック", {})), "ipagp.ttf");
    EXPECT_EQ(file(familiesFor("No Such Face", {})), "ipag.ttf");
    // When the first family is not installed, the lookup falls to the next one in the list.
    EXPECT_EQ(file({"No Such Face", "IPAMincho"}), "ipam.ttf") << "the kind's face when the face is missing";
    // A bold request is answered by the regular file with bold false.
    EXPECT_FALSE(platform::fontFileFor(Families{"IPAGothic"}, true)->bold) << "no bold IPA face: emboldened";
}

TEST(ShiftJis, CodePointsOfTheExtensionsAndHalfWidthKatakana) {
    // One ASCII byte, one half-width katakana byte and six two-byte codes, matched in order to the
    // eight expected code points.
    EXPECT_EQ(toCodePoints("A\xb1\x82\xa0\x87\x40\xed\x40\xfa\x40\x81\x60\x81\x5f"),
              (std::u32string{U'A', U'ｱ', U'あ', U'①', U'纊', U'ⅰ', U'～', U'＼'}));
    // A two-byte code with no character maps to U+FFFD.
    EXPECT_EQ(toCodePoints("\x85\x40"), std::u32string{U'\uFFFD'}) << "an unassigned code";
    EXPECT_EQ(toCodePoints("\x82"), std::u32string{U'\uFFFD'}) << "a lead byte at the end";
}

// The @r(...) and @m(...) markup is removed. The "@" after 0x87 is that character's trail byte, so
// the "r(" following it stays as text.
TEST(ShiftJis, LayoutMarkupIsStrippedCharacterByCharacter) {
    // "ソ" is 0x83 0x5C: its trail byte is not a backslash, and "@" (0x40) may be a trail byte.
    EXPECT_EQ(withoutLayoutMarkup("\x83\x5c@r(1,x)\x87\x40r(\x82\xa0@m(3)b"), "\x83\x5c\x87\x40r(\x82\xa0" "b");
    // Markup with no closing parenthesis removes everything from its "@" on.
    EXPECT_EQ(withoutLayoutMarkup("a@r(2,unclosed"), "a");
    // @gf, @of and @x are not stripped and stay as written.
    EXPECT_EQ(withoutLayoutMarkup("@gf(1)@of(2)@x"), "@gf(1)@of(2)@x");
}

}  // namespace
}  // namespace qeli::text
