/*
 * A Transcript owns a stdio file that create opens. startTranscript sets the history's record
 * callback so that every recorded page is appended as transcript text, with the file flushed after
 * each write.
 */
#include "app/transcript.h"

#include "app/application.h"
#include "interaction/history_transcript.h"
#include "platform/terminal_text.h"

namespace qeli::app {

std::unique_ptr<Transcript> Transcript::create(const std::string& path) {
    // Opened with "wb": an existing file is emptied, and the text is written as is.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "qeli: cannot write the transcript %s\n", platform::escapeForTerminal(path).c_str());
        return nullptr;
    }
    return std::unique_ptr<Transcript>(new Transcript(file));
}

Transcript::~Transcript() { std::fclose(m_file); }

void Transcript::append(const std::string& paragraph) {
    std::fwrite(paragraph.data(), 1, paragraph.size(), m_file);
    std::fflush(m_file);
}

void startTranscript(Application& app, const std::string& path) {
    app.transcript = Transcript::create(path);
    if (!app.transcript) return;
    // The callback holds `app` by reference, so the application must outlive the history's use of
    // it.
    app.interaction.history.onRecorded = [&app](const interaction::HistoryPage& page) {
        app.transcript->append(interaction::transcriptOf(page, app.textWindows.nameWindow));
    };
}

}  // namespace qeli::app
