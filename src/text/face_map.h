// Which installed face stands for a face a game asks for. Games name Windows faces ("ＭＳ ゴシック",
// "ＭＳ 明朝", "MS UI Gothic", "ＭＳ Ｐゴシック" ...); each is mapped by its kind (Gothic to a sans face,
// Mincho to a serif face, P-faces to proportional ones) unless the player maps it otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qeli::text {

// The player's own mapping, as `--font-map WINDOWS=INSTALLED` gives it (UTF-8 names).
struct FaceMap {
    std::vector<std::pair<std::string, std::string>> overrides;
};

// "WINDOWS=INSTALLED" as a pair; null when either side is empty or there is no '='.
std::optional<std::pair<std::string, std::string>> parseFaceMapping(std::string_view text);

// The families to look for, in order (UTF-8): the player's override of the face when there is one;
// else the face itself unless it is a Windows face, then the face of its kind: IPAMincho or
// IPAPMincho for Mincho faces, IPAGothic or IPAPGothic for everything else.
std::vector<std::string> familiesFor(std::string_view faceUtf8, const FaceMap& map);

}  // namespace qeli::text
