#include "graphics/graphic_loader.h"

#include <optional>
#include <string>

#include "files/program_data.h"
#include "graphics/graphic_decoding.h"

namespace qeli::graphics {

namespace {

// What one attempt found: no file (nothing), or the file's decode result.
using Attempt = std::optional<files::Status>;

}  // namespace

// One decode failure is retried silently; after that each failure is logged and asks the player.
// Retry that fails again asks once more (one box per failed attempt, never a stack of boxes).
template <typename AttemptFn>
files::Status GraphicLoader::loadWithRetry(Family& family, std::string_view name, AttemptFn attempt) {
    for (;;) {
        Attempt outcome = attempt();
        if (!outcome) {
            files::logGraphicAccessError(name, family.kind);
            return files::refuse("not in the archives nor in the game folder");
        }
        if (outcome->ok()) {
            family.retrying = false;
            return *outcome;
        }
        if (!family.retrying.exchange(true)) continue;
        files::logGraphicDecodeError(name, family.kind, outcome->reason());
        if (!files::askRetryAfterDecodeFailure(name, family.kind)) return *outcome;
    }
}

files::Status GraphicLoader::load(Surface& surface, std::string_view name) {
    return loadWithRetry(m_graphic, name, [&]() -> Attempt {
        surface.clear();
        auto bytes = m_files.read(name);
        if (!bytes) return std::nullopt;
        auto decoded = loadFromMemory(surface, bytes->span());
        surface.setName(std::string(name));
        return decoded;
    });
}

files::Status GraphicLoader::loadAlpha(Surface& surface, std::string_view name) {
    if (name.empty()) return files::refuse("no alpha file named");
    return loadWithRetry(m_alpha, name, [&]() -> Attempt {
        auto bytes = m_files.read(name);
        if (!bytes) return std::nullopt;
        auto decoded = loadAlphaFromMemory(surface, bytes->span());
        if (decoded) surface.setAlphaName(std::string(name));
        return decoded;
    });
}

}  // namespace qeli::graphics
