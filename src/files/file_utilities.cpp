/*
 * Answers the scripts' file questions by game name: whether a file or folder exists, with * and ?
 * allowed in the last component, and creating folders, reading file times, copying and deleting.
 * Names resolve through the loose-file lookup, which finds components without regard to case. A
 * wildcard search lists the parent folder and tests each entry against the pattern both decoded to
 * UTF-8 and as raw Shift-JIS. Matching goes a whole character at a time, so a multi-byte character
 * is never split; ASCII letters compare without case and other characters byte for byte.
 */
#include "files/file_utilities.h"

#include <filesystem>
#include <system_error>

#include "files/loose_file_name.h"
#include "files/name_folding.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace fs = std::filesystem;

namespace {

size_t characterLength(std::string_view s, size_t i, bool utf8) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t length = 1;
    // In UTF-8 the lead byte gives the length, while in Shift-JIS a lead byte starts a two-byte
    // character. The length is cut at the string's end, so a lead byte that is the last byte
    // counts as 1.
    if (utf8) length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    else if (platform::isCp932LeadByte(c)) length = 2;
    return std::min(length, s.size() - i);
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// One character of the pattern (not '*') against one of the name at `n`; their lengths on a match.
bool characterMatches(std::string_view pattern, size_t p, std::string_view name, size_t n, bool utf8, size_t& pl,
                      size_t& nl) {
    pl = characterLength(pattern, p, utf8);
    nl = characterLength(name, n, utf8);
    if (pattern[p] == '?') {
        // A ? takes one whole character of the name but only its own single byte of the pattern.
        pl = 1;
        return true;
    }
    // A one-byte character never equals a two-byte one.
    if (pl != nl) return false;
    if (pl == 1)
        return foldAsciiLetter(static_cast<uint8_t>(pattern[p])) == foldAsciiLetter(static_cast<uint8_t>(name[n]));
    return pattern.substr(p, pl) == name.substr(n, nl);
}

// Matches from the start; a mismatch goes back only to the last '*', which then takes one character
// more, so that many stars cost no more than one (time grows with pattern times name, never faster).
bool matchWhole(std::string_view pattern, std::string_view name, bool utf8) {
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        size_t pl = 0, nl = 0;
        if (p < pattern.size() && pattern[p] == '*') {
            // Records where matching resumes after the star and how far the name had got; the star
            // first matches nothing.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && characterMatches(pattern, p, name, n, utf8, pl, nl)) {
            p += pl;
            n += nl;
        } else if (starP != std::string_view::npos) {
            // For pattern "a*c" against "abc", the star is set at n = 1 and 'c' fails against 'b'.
            // starN then moves to 2 and 'c' matches.
            starN += characterLength(name, starN, utf8);
            p = starP;
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    // Anything that exists and is not a directory counts as a file; a status error counts as not
    // found.
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

// The folder a name's last component lives in, found without regard to case.
std::optional<fs::path> parentFolder(const std::vector<std::string>& components) {
    fs::path path;
    // The last component is left out, because it is the pattern or file being looked for.
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        if (components[i] == "/") {
            path = "/";
            continue;
        }
        auto found = findComponent(path, components[i], true);
        // The search stops at the first folder component that is not found.
        if (!found) return std::nullopt;
        path = std::move(*found);
    }
    return path;
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name, bool utf8) {
    if (matchWhole(pattern, name, utf8)) return true;
    // As on the original system, "x.*" also finds "x" (a name without an extension).
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           matchWhole(pattern.substr(0, pattern.size() - 2), name, utf8);
}

bool fileExists(std::string_view name) {
    auto components = splitGameName(name);
    if (components.empty()) return false;
    const std::string& last = components.back();
    // A name without wildcards goes straight to the case-insensitive lookup.
    if (!hasWildcard(last)) {
        auto path = findLooseFile(name);
        return path && isFile(*path);
    }
    auto folder = parentFolder(components);
    if (!folder) return false;
    std::string decoded = platform::cp932ToUtf8(last);
    std::error_code ec;
    // A listing error ends the search as not found.
    for (fs::directory_iterator it(folder->empty() ? fs::path(".") : *folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Both forms of the pattern are tried, so an entry spelled either way on disk is found. A
        // pure ASCII pattern matches the same either way.
        if ((matchesWildcard(decoded, entry, true) || matchesWildcard(last, entry, false)) && isFile(it->path()))
            return true;
    }
    return false;
}

bool directoryExists(std::string_view path) {
    auto found = findLooseFile(path);
    std::error_code ec;
    return found && fs::is_directory(*found, ec);
}

bool createDirectoryPath(std::string_view path) {
    auto components = splitGameName(path);
    fs::path current;
    for (const auto& component : components) {
        if (component == "/") {
            current = "/";
            continue;
        }
        // Existing components are reused with their case on disk; only missing ones are created,
        // with their names decoded to UTF-8.
        if (auto found = findComponent(current, component, true)) {
            current = std::move(*found);
            continue;
        }
        current /= platform::cp932ToUtf8(component);
        std::error_code ec;
        // A folder that is already there, even one made meanwhile, is not an error.
        if (!fs::create_directory(current, ec) && !fs::is_directory(current, ec)) return false;
    }
    // An empty name creates nothing and reports failure.
    return !components.empty();
}

std::optional<platform::FileTimes> fileTimes(std::string_view name) {
    auto path = findLooseFile(name);
    if (!path || !isFile(*path)) return std::nullopt;
    return platform::fileTimes(path->string());
}

bool copyFile(std::string_view from, std::string_view to) {
    auto source = findLooseFile(from);
    if (!source) return false;
    std::error_code ec;
    // The target is resolved for writing rather than looked up, so it need not exist yet, and an
    // existing file is overwritten.
    fs::copy_file(*source, looseFilePathForWriting(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool deleteFile(std::string_view name) {
    auto path = findLooseFile(name);
    std::error_code ec;
    // False when the name is not found or nothing was removed.
    return path && fs::remove(*path, ec);
}

}  // namespace qeli::files
