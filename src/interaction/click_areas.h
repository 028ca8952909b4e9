// What the click-area commands configure and the key wait, the choices and the history view build
// their selectors from: the system buttons' area definitions, the script's own areas (buttons that
// start a script, hover pictures, keys bound to scripts), the right-click sub-menu script and the
// four mode icons. They last as long as the engine; save slots do not keep them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interaction/hit_area.h"

namespace qeli::graphics {
class Sprite;
}

namespace qeli::interaction {

// Where a button is and how it looks and sounds. Numbers of -1 mean none.
struct AreaDefinition {
    bool enabled = false;
    // The layer whose position the rectangle is relative to.
    int32_t layer = -1;
    AreaRect rect{-1, -1, -1, -1};
    // The layer whose graphic's cells are the button's pictures, placed at the image position.
    int32_t imageLayer = -1;
    int32_t imageX = -1, imageY = -1;
    int32_t normalCell = -1, focusedCell = -1, extraCell = -1, disabledCell = -1;
    int32_t focusSound = -1, selectSound = -1, disabledClickSound = -1;
};

enum class SystemArea : size_t {
    HistoryMode,
    Skip,
    AlreadySkip,
    AutoMode,
    AutoModeExecute,
    WindowErase,
    HistoryPrev,
    HistoryNext,
    HistoryPagePrev,
    HistoryPageNext,
    HistoryHead,
    HistoryLast,
    HistoryExit,
    HistoryMouseR,
    HistoryScrollBarH,
    HistoryScrollBarV,
    Count,
};

// Flags of a user area.
namespace user_area_flag {
// Pointing at it selects it, and the script it starts keeps the key-in sounds.
inline constexpr uint32_t kHoverTriggered = 0x1;
// Shown only in the history view.
inline constexpr uint32_t kHistoryIndication = 0x80000000;
}  // namespace user_area_flag

struct UserArea {
    int32_t id = 0;
    // Empty: a hover picture only.
    std::string script;
    uint32_t flags = 0;
    AreaDefinition area;
    // Keys that select it (KeySetScript); empty for none.
    std::vector<int32_t> keys;
};

// The four mode icons: auto, already-read skip, skip, and the mark of text already read.
enum class ModeIcon : size_t { Auto, AlreadySkip, Skip, AlreadyRead, Count };

struct ModeIconSlot {
    int32_t layer = 0, x = 0, y = 0, imageLayer = 0, cell = 0;
    // Owned by the layer it was shown on while shown.
    graphics::Sprite* sprite = nullptr;
    int32_t spriteLayer = 0;
};

struct ClickAreas {
    std::array<AreaDefinition, size_t(SystemArea::Count)> system{};
    // In creation order, which gives their key-wait ids; never removed.
    std::vector<UserArea> user;
    // The right button's script in key waits instead of the popup menu.
    std::optional<std::string> subMenuScript;
    bool subMenuKeepsSounds = false;
    // The popup menu was taken away by a sub-menu script.
    bool popupMenuTaken = false;
    std::array<ModeIconSlot, size_t(ModeIcon::Count)> icons{};
    int32_t historyPageSize = 0;

    AreaDefinition& operator[](SystemArea which) { return system[size_t(which)]; }
    const AreaDefinition& operator[](SystemArea which) const { return system[size_t(which)]; }
    // The user area with that id, appended (disabled) when there is none.
    UserArea& userArea(int32_t id);
};

}  // namespace qeli::interaction
