// The message windows' command rows, which app/engine_commands.cpp binds.
#pragma once

#include <span>

#include "script/command_table.h"

namespace qeli::text {

// StrOut, StrOutNW, StrOutNWC, NameOut, LF, PF, GraphicFont, OriginalFont.
std::span<const script::CommandBinding> outputCommandRows();
// The text windows: TextWindowSet, NameWindowSet, DefaultTextWindowGroup, TextWindowInvisible,
// WindowNameSet, GraphicTextRect, GraphicTextNoWait.
std::span<const script::CommandBinding> windowCommandRows();
// Colours and speeds: TextColor and its kin, RGB, TextAlreadyColor, HistoryTextColor, the speed
// commands, AlreadyNoWaitModeSet/Get.
std::span<const script::CommandBinding> colourCommandRows();
// The text box (TextBoxSet, TextBoxDelete, TextBoxStringGet, TextBoxStringSet) and StrIn.
std::span<const script::CommandBinding> textBoxCommandRows();

// The visible windows of the group are hidden until the player clicks, right-clicks or presses a
// WindowErase key (`TextWindowInvisible`, and the key wait's erase button).
void windowErasePause(script::ScriptContext& context);

}  // namespace qeli::text
