/*
 * Each present call here decides its answer without a user and then writes one line through log().
 * log() prints a line that differs from the previous one and only counts an exact repeat. The
 * count is printed before the next different line, or by the destructor.
 */
#include "platform/headless/headless_dialogs.h"

#include "platform/terminal_text.h"

namespace qeli::platform {

BoxAnswer HeadlessDialogs::presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) {
    BoxAnswer answer = scripted.value_or(givingUpAnswer(request.buttons));
    std::string line = "qeli: message box [" + escapeForTerminal(request.caption) + "] " +
                       escapeForTerminal(request.text) + " (" + std::string(buttonsName(request.buttons)) +
                       ") -> " + std::string(answerName(answer)) + "\n";
    log(line);
    return answer;
}

std::optional<DisplaySizeDialogState> HeadlessDialogs::presentDisplaySizeDialog(const DisplaySizeDialogState& opening,
                                                                             std::optional<BoxAnswer> scripted) {
    // Only a scripted Ok accepts. No script, or any other scripted answer, cancels the dialog and
    // returns nullopt.
    const bool ok = scripted == BoxAnswer::Ok;
    log(std::string("qeli: window-size dialog -> ") + (ok ? "OK" : "CANCEL") + "\n");
    return ok ? std::optional(opening) : std::nullopt;
}

// The scripted answer is ignored here, and the result is always nullopt.
std::optional<std::string> HeadlessDialogs::presentSaveFileDialog(const std::string& title, const std::string& suggestedName,
                                                                  std::optional<BoxAnswer>) {
    log("qeli: save-file dialog [" + escapeForTerminal(title) + "] " + escapeForTerminal(suggestedName) + " -> CANCEL\n");
    return std::nullopt;
}

VolumeDialogState HeadlessDialogs::presentVolumeDialog(const VolumeDialogState& opening, const VolumeChanged&,
                                                       std::optional<BoxAnswer>) {
    // The three slider positions of the opening state are logged, and that state is returned
    // unchanged; the change callback is never called.
    log("qeli: volume dialog [音量設定] " + std::to_string(opening.positions[0]) + " " +
        std::to_string(opening.positions[1]) + " " + std::to_string(opening.positions[2]) + " -> OK\n");
    return opening;
}

void HeadlessDialogs::log(const std::string& line) {
    // For example, three identical boxes in a row print one line and leave m_repeats at 2. "(2
    // more of the same)" follows once a different line arrives.
    if (line == m_lastLine) {
        ++m_repeats;
        return;
    }
    // The count is flushed first, so it appears directly under the line it repeats.
    flushRepeats();
    std::fputs(line.c_str(), m_log);
    m_lastLine = line;
}

void HeadlessDialogs::flushRepeats() {
    if (m_repeats > 0) std::fprintf(m_log, "qeli: (%llu more of the same)\n", static_cast<unsigned long long>(m_repeats));
    m_repeats = 0;
}

}  // namespace qeli::platform
