// What the fuzz targets share: a headless backend whose record of shown boxes is cleared for every
// input (so memory does not grow from one input to the next), a scratch folder for targets that
// touch files, and a context in which every token of a script is bound as the interpreter would
// bind it, so hostile offsets are exercised too.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "files/engine_settings.h"
#include "files/program_data.h"
#include "saved/preferences.h"
#include "platform/backend.h"
#include "platform/main_thread.h"
#include "platform/message_box.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "script/compiler_messages.h"
#include "script/parameter_binding.h"
#include "script/script_context.h"

namespace qeli::fuzzing {

inline void installHeadlessBackendOnce() {
    static bool installed = [] {
        platform::installBackend(platform::makeHeadlessBackend({}));
        platform::setMainThread();
        return true;
    }();
    (void)installed;
}

// What every input that may show a box starts with.
inline void beginInput() {
    installHeadlessBackendOnce();
    platform::clearShownMessageBoxes();
}

// A fresh folder of its own under the temporary folder as the current directory, once per process
// (a fuzzer and a replay may run side by side); it is removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_path.parent_path(), ec);
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};

inline void enterScratchFolderOnce(const std::string& name) { static ScratchFolder folder(name); }

// Answers Retry, so that the compiler's checks go on looking through the whole text.
class SilentReporter final : public script::CompilerReporter {
public:
    platform::BoxAnswer report(const script::CompilerMessage&) override { return platform::BoxAnswer::Retry; }
};

inline void bindEveryToken(script::CompiledScript script) {
    static files::GameFiles files;
    static files::EngineSettings settings;
    static saved::Preferences preferences;
    static saved::SystemData system;
    static saved::ReadTextRecord readText;
    static script::CommandTable table;
    static script::ScriptContext context(table, files, settings, preferences, system, readText);
    context.popAll();
    script::ScriptRecord& record = context.push();
    record.setTables(std::move(script));
    script::Param param;
    for (int32_t i = 0; i < static_cast<int32_t>(record.tokens.size()) && i < 4096; ++i)
        script::bindParameter(context, record, i, param);
}

}  // namespace qeli::fuzzing
