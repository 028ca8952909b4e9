// The four mode icons (auto, already-read skip, skip, and the mark of text already read): small
// sprites the script placed with IconSet..., shown while their mode is on.
#pragma once

#include "interaction/click_areas.h"

namespace qeli::script {
struct ScriptContext;
}

namespace qeli::interaction {

// A slot with all five values zero, or whose layers are missing, shows nothing.
void showModeIcon(script::ScriptContext& context, ModeIcon which);
void hideModeIcon(script::ScriptContext& context, ModeIcon which);
void setModeIconShown(script::ScriptContext& context, ModeIcon which, bool shown);
// The auto, already-read skip and skip icons shown exactly while their modes are on.
void synchroniseModeIcons(script::ScriptContext& context);

}  // namespace qeli::interaction
