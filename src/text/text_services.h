// What the text commands share: the engine's fonts and text windows, reached through the context.
#pragma once

#include "script/script_context.h"
#include "text/fonts.h"
#include "text/text_windows.h"

namespace qeli::text {

Fonts& fontsOf(script::ScriptContext& context);
TextWindows& windowsOf(script::ScriptContext& context);

}  // namespace qeli::text
