// The popup menu of a headless run: nothing is drawn, so the menu is laid out in fixed rows from the
// point it opened at (client pixels), and scripted clicks pick its items as a player's would.
//   [X] items, greyed items, separators, sub-menus (opened by a click, at the right edge of their row)
//   [X] a click outside closes the menu; Escape closes the innermost level
//   [ ] keyboard navigation with the arrow keys; sub-menus opening on hover
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/menu.h"

namespace qeli::platform {

class HeadlessMenu {
public:
    static constexpr int kWidth = 200;
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 8;

    // How a click or a key left the menu.
    struct Outcome {
        bool closed = false;
        uint32_t chosenId = 0;  // 0: none chosen
    };

    void open(Menu menu, int x, int y);
    bool isOpen() const { return !m_levels.empty(); }
    // The left button at a point: picks an item, opens a sub-menu, or closes the menu when outside.
    Outcome click(int x, int y);
    bool contains(int x, int y) const;
    Outcome escape();
    Outcome dismiss() { return close(0); }

private:
    struct Level {
        const Menu* items;
        int x;
        int y;
    };
    // The item of `level` under the point, or null.
    const MenuItem* itemAt(const Level& level, int x, int y, int& rowY) const;
    Outcome close(uint32_t chosenId);

    Menu m_menu;
    std::vector<Level> m_levels;
};

}  // namespace qeli::platform
