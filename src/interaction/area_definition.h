// The parameter forms of an area definition as the AreaSet... commands give them: 0 disables it, 5
// places its rectangle, 11 and 12 add the pictures, 14 to 16 the sounds. Other counts show the
// engine's message about unsupported parameter counts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "interaction/click_areas.h"

namespace qeli::interaction {

// Fills `definition` from `values` (the command's parameters in order) for the command named.
void parseAreaDefinition(AreaDefinition& definition, std::string_view command, std::span<const int32_t> values);
// The warning box "Command parameter counts no support" for that command and count.
void showParameterCountMessage(std::string_view command, int32_t count);

}  // namespace qeli::interaction
