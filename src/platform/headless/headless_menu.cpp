/*
 * The open popup is kept as a stack of levels. Each level points into the menu's own copy and
 * records its top-left corner, and hits are found from fixed row heights. click searches from the
 * innermost level outward, and close() empties both the stack and the menu.
 */
#include "platform/headless/headless_menu.h"

namespace qeli::platform {

void HeadlessMenu::open(Menu menu, int x, int y) {
    m_menu = std::move(menu);
    // Levels point into m_menu, so the menu is stored before the first level takes its address.
    m_levels = {Level{&m_menu, x, y}};
}

const MenuItem* HeadlessMenu::itemAt(const Level& level, int x, int y, int& rowY) const {
    if (x < level.x || x >= level.x + kWidth) return nullptr;
    // rowY ends at the hit row's top. For a level at y=100 holding an item, a separator and an
    // item, the last item spans 128 to 147.
    rowY = level.y;
    for (const MenuItem& item : *level.items) {
        int height = item.separator ? kSeparatorHeight : kItemHeight;
        if (y >= rowY && y < rowY + height) return &item;
        rowY += height;
    }
    return nullptr;
}

HeadlessMenu::Outcome HeadlessMenu::click(int x, int y) {
    // The innermost level lies on top.
    for (size_t depth = m_levels.size(); depth-- > 0;) {
        int rowY = 0;
        const MenuItem* item = itemAt(m_levels[depth], x, y, rowY);
        if (!item) continue;
        if (item->separator || item->greyed) return {};
        // A click on an outer level drops every deeper level before it acts.
        m_levels.resize(depth + 1);
        if (item->items.empty()) return close(item->id);
        // The sub-menu opens at the level's right edge, with its top aligned to the clicked row.
        m_levels.push_back(Level{&item->items, m_levels[depth].x + kWidth, rowY});
        return {};
    }
    // A click that hits no level closes the menu with no item chosen.
    return close(0);
}

bool HeadlessMenu::contains(int x, int y) const {
    int rowY = 0;
    for (const Level& level : m_levels)
        if (itemAt(level, x, y, rowY)) return true;
    return false;
}

HeadlessMenu::Outcome HeadlessMenu::escape() {
    m_levels.pop_back();
    if (m_levels.empty()) return close(0);
    return {};
}

HeadlessMenu::Outcome HeadlessMenu::close(uint32_t chosenId) {
    m_levels.clear();
    m_menu.clear();
    return {true, chosenId};
}

}  // namespace qeli::platform
