// How archive entry names and the files of a folder map onto each other: `extract` turns an entry's
// Shift-JIS name with backslashes into UTF-8 path components, `pack` turns a file's path below the
// packed folder back into the name the engine asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qeli::tools {

// The UTF-8 path components an entry is written to below the output folder; null when the name would
// leave that folder (an absolute name, a drive, a ".." component) or names nothing.
std::optional<std::vector<std::string>> entryOutputComponents(std::string_view name);

// The entry name of a file at `relative` (UTF-8, '/' between components) below the packed folder;
// null when a character has no Shift-JIS spelling.
std::optional<std::string> entryNameOf(std::string_view relative);

}  // namespace qeli::tools
