// Fuzzes archive names (the input up to its first zero byte, as an index stores it): the lookup's
// letter-case folding, an archive written and read back, and the mapping of `archive extract` and
// `pack` between entry names and files below a folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "archive_names.h"
#include "files/archive_index.h"
#include "files/archive_writer.h"
#include "files/name_folding.h"

using namespace qeli;

namespace {

// The name with the case of every ASCII letter swapped, except letters that are the trail byte of a
// double-byte character; `trailLetter` tells whether there was such a letter.
std::string swapCase(std::string_view name, bool& trailLetter) {
    std::string out(name);
    trailLetter = false;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (size_t i = 0; i < out.size(); ++i) {
        if (platform::isCp932LeadByte(static_cast<uint8_t>(out[i])) && i + 1 < out.size()) {
            ++i;
            if (isLetter(out[i])) trailLetter = true;
        } else if (isLetter(out[i])) {
            out[i] ^= 0x20;
        }
    }
    return out;
}

void checkFolding(std::string_view name) {
    bool trailLetter = false;
    std::string other = swapCase(name, trailLetter);
    if (!files::equalFoldedCp932(name, other)) __builtin_trap();
    auto bytes = files::buildArchive({{std::string(name), {1, 2, 3}}});
    auto index = files::readArchiveIndex(bytes);
    if (name.empty() || name.size() >= files::kArchiveMaxNameLength) {
        if (!index.entries().empty()) __builtin_trap();
        return;
    }
    if (index.entries().size() != 1 || index.entries()[0].name != name) __builtin_trap();
    if (index.find(other) != &index.entries()[0]) __builtin_trap();
    // A trail byte keeps its case: "ア" (83 41) and "ヂ" (83 61) are different names.
    if (trailLetter) {
        std::string trailSwapped(name);
        for (size_t i = 0; i + 1 < trailSwapped.size(); ++i)
            if (platform::isCp932LeadByte(static_cast<uint8_t>(trailSwapped[i]))) trailSwapped[++i] ^= 0x20;
        if (files::equalFoldedCp932(name, trailSwapped) && trailSwapped != name) __builtin_trap();
    }
}

void checkOutputMapping(std::string_view name) {
    auto components = tools::entryOutputComponents(name);
    if (!components) return;
    std::string relative;
    for (const auto& component : *components) {
        if (component.empty() || component == "." || component == ".." || component.find('/') != std::string::npos)
            __builtin_trap();
        relative += (relative.empty() ? "" : "/") + component;
    }
    // What `pack` names the extracted file must be extracted to the same place again.
    auto packed = tools::entryNameOf(relative);
    if (packed && tools::entryOutputComponents(*packed) != components) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view name = input.substr(0, input.find('\0'));
    checkFolding(name);
    checkOutputMapping(name);
    return 0;
}
