/*
 * Finds Japanese fonts through fontconfig: it lists installed families that support the ja
 * language, and resolves a family name plus boldness to a font file and face. Each lookup builds a
 * pattern restricted to ja, applies config and default substitution, and takes fontconfig's best
 * match. A match counts only when it carries the asked family or, for the fallbacks, covers
 * Japanese. fontconfig objects live in unique_ptrs whose deleters call the matching destroy
 * function. The family list the engine shows comes from the backend's presenter.
 */
#include "platform/font_families.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "platform/backend.h"

namespace qeli::platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

std::unique_ptr<FcPattern, PatternDeleter> japanesePattern() {
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    // The pattern keeps its own copy of the language set, so the local set is destroyed right
    // away.
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    FcLangSetDestroy(languages);
    return pattern;
}

}  // namespace

std::vector<std::string> japaneseFontFamilies() { return backend().presenter().fontFamilies(); }

std::vector<std::string> installedJapaneseFontFamilies() {
    // If fontconfig cannot initialise, the list is empty.
    if (!FcInit()) return {};
    auto pattern = japanesePattern();
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    // FcFontList returns one entry per matching face, so a family repeats. The sort and unique
    // below leave each name once, in order.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // A family may carry several names (English and Japanese); the first is the one to show.
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
        std::string name(reinterpret_cast<const char*>(family));
        // Empty names and names starting with '@' are skipped.
        if (!name.empty() && name[0] != '@') families.push_back(std::move(name));
    }
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

namespace {

using PatternPointer = std::unique_ptr<FcPattern, PatternDeleter>;

PatternPointer bestMatch(FcPattern* pattern) {
    // Substitution must run before FcFontMatch, or the match ignores the user's rules and lacks
    // default values.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return PatternPointer(FcFontMatch(nullptr, pattern, &result));
}

// fontconfig always returns some face; only one that covers Japanese is of use.
bool coversJapanese(FcPattern* match) {
    FcLangSet* languages = nullptr;
    // FcLangDifferentLang means no ja support; an exact or partial language match counts.
    return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

bool hasFamily(FcPattern* match, const std::string& family) {
    FcChar8* name = nullptr;
    // Every family name the match carries is compared, case-insensitively, until the indices run
    // out.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    return false;
}

PatternPointer japaneseMatch(const std::string& family, bool bold) {
    auto pattern = japanesePattern();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (bold) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    return bestMatch(pattern.get());
}

std::optional<FontFile> fileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile font{reinterpret_cast<const char*>(file)};
    FcPatternGetInteger(match, FC_INDEX, 0, &font.index);
    int weight = FC_WEIGHT_REGULAR;
    // When the match reports no weight, regular is assumed.
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // fontconfig reports a regular face it would embolden as bold; that face is not bold itself.
    FcBool synthetic = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &synthetic);
    // For example, a bold request met by a regular face that fontconfig would embolden gives bold
    // = false. A face at FC_WEIGHT_DEMIBOLD or heavier without emboldening gives true.
    font.bold = weight >= FC_WEIGHT_DEMIBOLD && !synthetic;
    return font;
}

}  // namespace

std::optional<std::string> japaneseFontFile() {
    if (!FcInit()) return std::nullopt;
    // This family is asked for first. Whatever fontconfig substitutes is accepted only when it
    // covers Japanese.
    auto match = japaneseMatch("IPAGothic", false);
    if (!match || !coversJapanese(match.get())) return std::nullopt;
    auto font = fileOf(match.get());
    return font ? std::optional(font->path) : std::nullopt;
}

std::optional<FontFile> fontFileFor(std::span<const std::string> families, bool bold) {
    // No families, or fontconfig unavailable: no file.
    if (families.empty() || !FcInit()) return std::nullopt;
    for (const std::string& family : families) {
        auto match = japaneseMatch(family, bold);
        // The first family the match actually names wins; a substituted family moves on to the
        // next name.
        if (match && hasFamily(match.get(), family)) return fileOf(match.get());
    }
    // When no listed family is installed, the last one picks the generic fallback: a name
    // containing "Mincho" asks for serif, any other for sans-serif.
    bool serif = families.back().find("Mincho") != std::string::npos;
    auto match = japaneseMatch(serif ? "serif" : "sans-serif", bold);
    if (!match || !coversJapanese(match.get())) return std::nullopt;
    return fileOf(match.get());
}

}  // namespace qeli::platform
