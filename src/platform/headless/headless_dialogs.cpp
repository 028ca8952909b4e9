#include "platform/headless/headless_dialogs.h"

#include "platform/terminal_text.h"

namespace qeli::platform {

BoxAnswer HeadlessDialogs::presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) {
    BoxAnswer answer = scripted.value_or(givingUpAnswer(request.buttons));
    std::string line = "qeli: message box [" + escapeForTerminal(request.caption) + "] " +
                       escapeForTerminal(request.text) + " (" + std::string(buttonsName(request.buttons)) +
                       ") -> " + std::string(answerName(answer)) + "\n";
    if (line == m_lastLine) {
        ++m_repeats;
        return answer;
    }
    flushRepeats();
    std::fputs(line.c_str(), m_log);
    m_lastLine = std::move(line);
    return answer;
}

void HeadlessDialogs::flushRepeats() {
    if (m_repeats > 0) std::fprintf(m_log, "qeli: (%llu more of the same)\n", static_cast<unsigned long long>(m_repeats));
    m_repeats = 0;
}

}  // namespace qeli::platform
