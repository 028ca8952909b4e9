/*
 * Maps between archive entry names and files on disk. entryOutputComponents splits a Shift-JIS
 * entry name into UTF-8 path components and rejects any name that could leave the output folder.
 * entryNameOf turns a '/'-separated UTF-8 relative path into a backslash-separated Shift-JIS name.
 */
#include "archive_names.h"

#include <algorithm>

#include "files/loose_file_name.h"
#include "platform/text_encoding.h"

namespace qeli::tools {

std::optional<std::vector<std::string>> entryOutputComponents(std::string_view name) {
    std::vector<std::string> components;
    for (const auto& component : files::splitGameName(name)) {
        // A drive prefix shows up as a ':' inside a component, and a leading "/" component marks
        // an absolute name.
        if (component == "/" || component == ".." || component.find(':') != std::string::npos) return std::nullopt;
        if (component == ".") continue;
        // A lead byte before '/' is no character: its decoding keeps the '/', which must not
        // become a separator.
        std::string decoded = platform::cp932ToUtf8(component);
        if (decoded.find('/') != std::string::npos) return std::nullopt;
        components.push_back(std::move(decoded));
    }
    // A name made only of "." components names nothing and is refused.
    if (components.empty()) return std::nullopt;
    return components;
}

std::optional<std::string> entryNameOf(std::string_view relative) {
    std::string name(relative);
    // Separators become backslashes before encoding; the result is null when a character has no
    // Shift-JIS form.
    std::replace(name.begin(), name.end(), '/', '\\');
    return platform::utf8ToCp932(name);
}

}  // namespace qeli::tools
