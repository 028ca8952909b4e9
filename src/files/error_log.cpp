/*
 * Appends one line to error.log in the current directory, opening and closing the file on every
 * call. When the backend is headless, the line is also echoed to standard error, converted to
 * UTF-8 and escaped.
 */
#include "files/error_log.h"

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"

namespace qeli::files {

void logErrorLine(std::string_view text) {
    std::string line(text);
    if (platform::hasBackend() && platform::backend().isHeadless())
        std::fprintf(stderr, "qeli: error.log: %s\n", platform::escapeForTerminal(platform::cp932ToUtf8(line)).c_str());
    std::FILE* log = std::fopen("error.log", "a+");
    if (!log) return;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), log);
    std::fclose(log);
}

}  // namespace qeli::files
