// Loading graphics by name, as the graphic commands, layers and sprites do: the archives first, then
// the loose file. A missing file is logged to error.log; a file that does not decode is read once
// more silently, then logged with its reason and reported in the Abort/Retry/Ignore box. What the
// loader remembers between loads (whether the silent second attempt is spent) is its own state: one
// loader serves one engine, and its renderer owns it.
#pragma once

#include <atomic>
#include <string_view>

#include "files/graphic_error_reports.h"
#include "files/program_data.h"
#include "files/result.h"
#include "graphics/surface.h"

namespace qeli::graphics {

class GraphicLoader {
public:
    explicit GraphicLoader(files::GameFiles& files) : m_files(files) {}

    // Replaces the surface's images; its name is set whatever the outcome of a file that was found.
    files::Status load(Surface& surface, std::string_view name);
    // A separate alpha file into the alpha image of the loaded colour image; an empty name does nothing
    // and fails.
    files::Status loadAlpha(Surface& surface, std::string_view name);

private:
    // Each family keeps its own state: set while a second attempt is under way or after a failure the
    // player chose to ignore, so the next failure of that family goes straight to the box.
    struct Family {
        files::GraphicKind kind;
        std::atomic<bool> retrying{false};
    };

    template <typename AttemptFn>
    files::Status loadWithRetry(Family& family, std::string_view name, AttemptFn attempt);

    files::GameFiles& m_files;
    Family m_graphic{files::GraphicKind::Ordinary};
    Family m_alpha{files::GraphicKind::AlphaMask};
};

}  // namespace qeli::graphics
