/*
 * Sets up and tears down the shared engine test environment. That is a headless backend on the
 * main thread, and a uniquely named temporary folder per fixture. It also builds a script context
 * whose interaction and reading services both point at the fixture's interaction object. The
 * fixture enters the folder on construction and returns to the previous directory after destroying
 * the context.
 */
#include "support/engine_fixture.h"

#include <atomic>
#include <unistd.h>

#include "files/archives.h"
#include "platform/backend.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"

namespace qeli::testing {

void installHeadlessBackend(uint64_t timeLimitMs) {
    platform::HeadlessOptions options;
    options.timeLimitMs = timeLimitMs;
    platform::installBackend(platform::makeHeadlessBackend(std::move(options)));
    platform::setMainThread();
    platform::clearShownMessageBoxes();
}

ScratchFolder::ScratchFolder() {
    // The process id plus a per-process counter keeps folders apart across parallel test processes
    // and across fixtures in one process.
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("qeli-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

EngineTest::EngineTest() : m_previousDirectory(std::filesystem::current_path()) {
    installHeadlessBackend();
    std::filesystem::current_path(folder.path());
    context = std::make_unique<script::ScriptContext>(table, files, settings, preferences, system, readText);
    context->services.interaction = &interaction;
    context->services.reading = &interaction;
}

EngineTest::~EngineTest() {
    // Reset explicitly, so the context is gone before the previous directory is restored.
    context.reset();
    std::filesystem::current_path(m_previousDirectory);
}

}  // namespace qeli::testing
