// What the save and load menus show of a slot, read without taking the whole file.
#pragma once

#include <optional>
#include <string>

namespace qeli::saved {

// The slot's comment (cut at its first zero, at most the slot text limit); nothing when the file
// cannot be read or is not a save slot.
std::optional<std::string> readSlotComment(const std::string& name);

}  // namespace qeli::saved
