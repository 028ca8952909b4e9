/*
 * Turns a face name a game asks for into the ordered list of font families to try, and reads the
 * player's WINDOWS=INSTALLED overrides. An override that matches the face byte for byte wins
 * outright. Otherwise the name is searched for Mincho and proportional markers, in Japanese and in
 * lowercased ASCII, to choose one of four IPA families.
 */
#include "text/face_map.h"

#include <algorithm>
#include <cctype>

namespace qeli::text {

namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return text.find(p) != text.npos; });
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Windows' Japanese faces: the "ＭＳ"/"MS" families and Meiryo; their names say their kind.
bool isWindowsFace(std::string_view face, std::string_view lower) {
    return face.starts_with("ＭＳ") || lower.starts_with("ms ") || lower.starts_with("ms p") ||
           containsAny(lower, {"meiryo"}) || containsAny(face, {"メイリオ"});
}

}  // namespace

std::optional<std::pair<std::string, std::string>> parseFaceMapping(std::string_view text) {
    size_t equals = text.find('=');
    // The split is at the first '=', so "a=b=c" gives ("a", "b=c"), while "=x" and "x=" give null.
    if (equals == text.npos || equals == 0 || equals + 1 == text.size()) return std::nullopt;
    return std::pair{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::vector<std::string> familiesFor(std::string_view face, const FaceMap& map) {
    for (const auto& [windows, installed] : map.overrides)
        if (windows == face) return {installed};
    std::string lower = asciiLower(face);
    bool serif = containsAny(face, {"明朝"}) || containsAny(lower, {"mincho"});
    bool proportional = containsAny(face, {"Ｐ", "Pゴシック", "P明朝", "メイリオ"}) ||
                        containsAny(lower, {"pgothic", "pmincho", "ms ui", "meiryo"});
    std::string kind = std::string("IPA") + (proportional ? "P" : "") + (serif ? "Mincho" : "Gothic");
    // For example, "MS PGothic" lowercases to "ms pgothic", which is proportional and not serif,
    // so the result is only "IPAPGothic". "Arial" gives "Arial" and then "IPAGothic", and an empty
    // face gives only "IPAGothic".
    if (face.empty() || isWindowsFace(face, lower)) return {kind};
    return {std::string(face), kind};
}

}  // namespace qeli::text
