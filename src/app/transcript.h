// `--transcript FILE`: every page the history records, as UTF-8 text, a paragraph a page, written
// as each page is recorded so that a run cut short still leaves what was read.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace qeli::app {

struct Application;

class Transcript {
public:
    // Null (with a line on standard error) when the file cannot be written.
    static std::unique_ptr<Transcript> create(const std::string& path);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void append(const std::string& paragraph);

private:
    explicit Transcript(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
};

// Creates the application's transcript and has the history hand it every page it records.
void startTranscript(Application& application, const std::string& path);

}  // namespace qeli::app
