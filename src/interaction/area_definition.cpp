/*
 * Reads an AreaSet command's integer parameters into an AreaDefinition, choosing fixed offsets by
 * the parameter count. Counts it does not know show the warning box.
 */
#include "interaction/area_definition.h"

#include <string>

#include "platform/message_box.h"

namespace qeli::interaction {

namespace {

// Needs at least five values: the layer, then left, top, right and bottom.
void readRectangle(AreaDefinition& d, std::span<const int32_t> v) {
    d.enabled = true;
    d.layer = v[0];
    d.rect = {v[1], v[2], v[3], v[4]};
}

// Image layer, position, then the normal and focused cells; the last cell is the disabled one.
void readPictures(AreaDefinition& d, std::span<const int32_t> v) {
    d.imageLayer = v[5];
    d.imageX = v[6];
    d.imageY = v[7];
    d.normalCell = v[8];
    d.focusedCell = v[9];
    d.disabledCell = v[10];
}

void readSounds(AreaDefinition& d, std::span<const int32_t> v) {
    d.focusSound = v[0];
    d.selectSound = v[1];
    d.disabledClickSound = v[2];
}

}  // namespace

void showParameterCountMessage(std::string_view command, int32_t count) {
    platform::showMessageBox("error",
                             "Command parameter counts no support\n\nCommand         :" + std::string(command) +
                                 "()\nparameter counts:" + std::to_string(count),
                             platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

void parseAreaDefinition(AreaDefinition& d, std::string_view command, std::span<const int32_t> v) {
    const auto count = static_cast<int32_t>(v.size());
    if (count == 0) {
        d.enabled = false;
        return;
    }
    // Every other field is reset, but enabled is kept. Counts of 1 to 4 leave enabled as it was
    // while clearing the rectangle. Counts of 6 to 10, 13 or above 16 enable the rectangle and
    // then warn.
    const bool enabled = d.enabled;
    d = AreaDefinition{};
    d.enabled = enabled;
    if (count >= 5) readRectangle(d, v);
    switch (count) {
    case 5: return;
    case 11: return readPictures(d, v);
    // 12 values: the picture form plus the extra cell at index 11.
    case 12:
        readPictures(d, v);
        d.extraCell = v[11];
        return;
    // 14 values: the sounds are the focus, select and disabled-click values at indices 11 to 13.
    case 14:
        readPictures(d, v);
        return readSounds(d, v.subspan(11));
    // With 15 or 16 values the extra cell is at index 11 and the sounds at 12 to 14; a 16th value
    // is not read.
    case 15:
    case 16:
        readPictures(d, v);
        d.extraCell = v[11];
        return readSounds(d, v.subspan(12));
    default: return showParameterCountMessage(command, count);
    }
}

}  // namespace qeli::interaction
