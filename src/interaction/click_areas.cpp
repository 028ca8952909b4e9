/*
 * Looks up a user area by id with a linear scan, and appends a default area carrying that id when
 * none matches.
 */
#include "interaction/click_areas.h"

#include <algorithm>

namespace qeli::interaction {

UserArea& ClickAreas::userArea(int32_t id) {
    auto found = std::find_if(user.begin(), user.end(), [id](const UserArea& a) { return a.id == id; });
    if (found != user.end()) return *found;
    UserArea& added = user.emplace_back();
    added.id = id;
    return added;
}

}  // namespace qeli::interaction
