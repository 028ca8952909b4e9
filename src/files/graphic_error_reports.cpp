/*
 * Formats the graphic loader's error reports. Access and decode errors each become one error.log
 * line, prefixed by the kind of graphic. A decode failure can also ask the player in an
 * Abort/Retry/Ignore box. Abort does not return because it ends the process; Retry and Ignore
 * return to the caller, which decides whether to read the file again.
 */
#include "files/graphic_error_reports.h"

#include <cstdio>
#include <string>

#include "files/error_log.h"
#include "files/player_abort.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace {

// The name is written as the game spelled it (Shift-JIS), like every other line of the log.
void appendToErrorLog(std::string_view what, std::string_view name, GraphicKind kind, std::string_view after) {
    std::string line = kind == GraphicKind::AlphaMask ? "AlphaGraphic " : "Graphic ";
    // For example, an alpha mask that fails to decode gives "AlphaGraphic Decode Error[name]
    // reason".
    line.append(what).append("[").append(name).append("]").append(after);
    logErrorLine(line);
}

}  // namespace

void logGraphicAccessError(std::string_view name, GraphicKind kind) { appendToErrorLog("Access Error", name, kind, ""); }

void logGraphicDecodeError(std::string_view name, GraphicKind kind, std::string_view reason) {
    appendToErrorLog("Decode Error", name, kind, " " + std::string(reason));
}

bool askRetryAfterDecodeFailure(std::string_view name, GraphicKind kind) {
    const char* code = kind == GraphicKind::AlphaMask ? "3ea" : "3e9";  // 1002, 1001
    std::string text = "filename:" + platform::cp932ToUtf8(name) + "\nerrorcode:" + code +
                       "\n\nerrorcomment: graphic format decode error(data broken or file read error)";
    auto answer = platform::showMessageBox("File Access Error", text, platform::BoxButtons::AbortRetryIgnore,
                                           platform::BoxIcon::Error);
    if (answer == platform::BoxAnswer::Abort) endAfterAbort(name);
    // Ignore, like any answer other than Retry, gives false.
    return answer == platform::BoxAnswer::Retry;
}

}  // namespace qeli::files
