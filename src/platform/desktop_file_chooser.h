// The desktop's own save-file dialog, run as a program of its own (zenity, else kdialog) with its
// arguments, never through a shell. The caller waits while the player chooses.
#pragma once

#include <optional>
#include <string>

namespace qeli::platform {

struct ChooserOutcome {
    bool available = false;         // a chooser program was started
    std::optional<std::string> path;  // the path chosen (UTF-8); null when cancelled
};

// `suggestedName` in the current folder is offered first; the chooser asks before replacing a file.
ChooserOutcome chooseSaveFileWithDesktop(const std::string& title, const std::string& suggestedName);

}  // namespace qeli::platform
