// The headless dialogs: no box is shown. Each gets the scripted answer, else the answer that gives
// up, and is logged on standard error, escaped for the terminal; a box repeated exactly is logged once
// and then counted ("(N more of the same)"), so a script that raises boxes in a loop cannot flood it.
//   [X] message boxes answered by policy and logged
//   [X] the window-size dialog: a scripted OK accepts its opening state, else it is cancelled
//   [X] the save-file dialog: always cancelled, as no one can choose a folder
//   [X] the volume dialog: closed as it opened, no slider moved
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dialogs.h"

namespace qeli::platform {

class HeadlessDialogs final : public Dialogs {
public:
    explicit HeadlessDialogs(std::FILE* log = stderr) : m_log(log) {}
    ~HeadlessDialogs() override { flushRepeats(); }
    BoxAnswer presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) override;
    std::optional<DisplaySizeDialogState> presentDisplaySizeDialog(const DisplaySizeDialogState& opening,
                                                                std::optional<BoxAnswer> scripted) override;
    std::optional<std::string> presentSaveFileDialog(const std::string& title, const std::string& suggestedName,
                                                     std::optional<BoxAnswer> scripted) override;
    VolumeDialogState presentVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed,
                                          std::optional<BoxAnswer> scripted) override;

private:
    void flushRepeats();
    void log(const std::string& line);

    std::FILE* m_log;
    std::string m_lastLine;
    uint64_t m_repeats = 0;
};

}  // namespace qeli::platform
