#include "files/graphic_error_reports.h"

#include <cstdio>
#include <string>

#include "files/player_abort.h"
#include "platform/backend.h"
#include "platform/message_box.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"

namespace qeli::files {

namespace {

// The name is written as the game spelled it (Shift-JIS), like every other line of the log.
void appendToErrorLog(std::string_view what, std::string_view name, GraphicKind kind, std::string_view after) {
    std::string line = kind == GraphicKind::AlphaMask ? "AlphaGraphic " : "Graphic ";
    line.append(what).append("[").append(name).append("]").append(after);
    // No one reads error.log during a headless run (tests, scripts): they see the line at once.
    if (platform::hasBackend() && platform::backend().isHeadless())
        std::fprintf(stderr, "qeli: error.log: %s\n", platform::escapeForTerminal(platform::cp932ToUtf8(line)).c_str());
    std::FILE* log = std::fopen("error.log", "a+");
    if (!log) return;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), log);
    std::fclose(log);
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
    return answer == platform::BoxAnswer::Retry;
}

}  // namespace qeli::files
