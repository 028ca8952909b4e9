// The installed font families that have Japanese glyphs (for the game window's Font menu) and the
// file of a Japanese face for the engine's own menus and boxes, both from fontconfig.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qeli::platform {

// The families of the Font menu, as the backend offers them: the installed ones with a window, none
// in a headless run (so that its menu is the same on every machine).
std::vector<std::string> japaneseFontFamilies();
// Family names (UTF-8), sorted, each once; vertical-writing variants ("@...") left out.
std::vector<std::string> installedJapaneseFontFamilies();
// The file of the best Japanese face, preferring IPA Gothic; null when none is installed.
std::optional<std::string> japaneseFontFile();

// A face in a font file; `bold` when the face itself is bold (else the renderer emboldens).
struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false;
};
// The face of the first of `families` (UTF-8) that is installed, bold when asked for and
// installed so; when none is, fontconfig's closest Japanese face of the last family's kind.
std::optional<FontFile> fontFileFor(std::span<const std::string> families, bool bold);

}  // namespace qeli::platform
