/*
 * Hands out the context's fonts and text windows, asserting each service pointer is set before
 * dereferencing it.
 */
#include "text/text_services.h"

#include <cassert>

namespace qeli::text {

Fonts& fontsOf(script::ScriptContext& context) {
    assert(context.services.fonts);
    return *context.services.fonts;
}

TextWindows& windowsOf(script::ScriptContext& context) {
    assert(context.services.textWindows);
    return *context.services.textWindows;
}

}  // namespace qeli::text
