/*
 * Ends the process after the player chooses Abort, first naming the file on standard error in
 * escaped UTF-8. stderr is flushed by hand because _Exit skips the usual exit cleanup.
 */
#include "files/player_abort.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal_text.h"
#include "platform/text_encoding.h"

namespace qeli::files {

void endAfterAbort(std::string_view fileName) {
    std::string name = platform::escapeForTerminal(platform::cp932ToUtf8(fileName));
    std::fprintf(stderr, "qeli: %s: the player chose Abort; the game ends\n", name.c_str());
    std::fflush(stderr);
    std::_Exit(kAbortExitCode);
}

}  // namespace qeli::files
