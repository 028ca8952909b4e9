/*
 * Builds a JSON snapshot of a finished run and writes it to a file. The snapshot holds the end
 * reason and its error, the virtual time, the nonzero flags and non-empty strings of the script
 * and system tables, the protagonist, full-screen state, the message boxes shown with their
 * answers, and how often each unimplemented command was reached. Tables keyed by index come out as
 * objects with the index as the member name. The backend-dependent parts fall back to empty or
 * zero when no backend exists.
 */
#include "app/run_dump.h"

#include <cstdio>

#include "app/application.h"
#include "app/json_writer.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::app {

namespace {

const char* endName(script::EndReason reason) {
    switch (reason) {
    case script::EndReason::Finished: return "finished";
    case script::EndReason::Exit: return "exit";
    case script::EndReason::Quit: return "quit";
    case script::EndReason::TimeLimit: return "time-limit";
    case script::EndReason::Error: return "error";
    }
    // Reached only for a value outside the listed reasons.
    return "finished";
}

// A JSON member name from a table index, ready for its value.
void appendIndexKey(std::string& out, size_t index) {
    // out starts as "{" alone, so a longer string means a member is already written and needs a
    // separating comma.
    if (out.size() > 1) out += ", ";
    out += '"';
    out += std::to_string(index);
    out += "\": ";
}

template <typename Table>
std::string integerTable(const Table& table) {
    std::string out = "{";
    for (size_t i = 0; i < table.size(); ++i) {
        // Zero entries are left out: a table {0, 5, 0, 7} becomes {"1": 5, "3": 7}.
        if (table[i] == 0) continue;
        appendIndexKey(out, i);
        out += std::to_string(table[i]);
    }
    return out + "}";
}

std::string stringTable(const std::vector<std::optional<std::string>>& table) {
    std::string out = "{";
    for (size_t i = 0; i < table.size(); ++i) {
        // Unset and empty strings are left out, and the rest are converted from CP932 to UTF-8 for
        // the JSON.
        if (!table[i] || table[i]->empty()) continue;
        appendIndexKey(out, i);
        out += jsonString(platform::cp932ToUtf8(*table[i]));
    }
    return out + "}";
}

std::string boxList() {
    std::string out = "[";
    if (!platform::hasBackend()) return out + "]";  // the run ended before it could show any
    for (const auto& box : platform::shownMessageBoxes()) {
        if (out.size() > 1) out += ",";
        out += "\n    {\"caption\": " + jsonString(box.request.caption) + ", \"text\": " + jsonString(box.request.text) +
               ", \"buttons\": \"" + std::string(platform::buttonsName(box.request.buttons)) + "\", \"answer\": \"" +
               std::string(platform::answerName(box.answer)) + "\"}";
    }
    // The closing bracket goes on its own line only when at least one box was listed.
    return out + (out.size() > 1 ? "\n  ]" : "]");
}

// The commands without an implementation that the scripts reached, by name, with how often.
std::string unhandledCommands(const script::ScriptContext& context) {
    std::string out = "{";
    for (size_t row = 0; row < context.unhandledCommands.size(); ++row) {
        // Commands never reached are skipped; the row index doubles as the index into the command
        // table for the name.
        if (context.unhandledCommands[row] == 0) continue;
        if (out.size() > 1) out += ", ";
        out += jsonString(context.commands.row(static_cast<int>(row)).name) + ": " +
               std::to_string(context.unhandledCommands[row]);
    }
    return out + "}";
}

}  // namespace

std::string runDumpJson(Application& app) {
    // The system lock is held for the whole dump, so the global tables and protagonist are read as
    // one consistent state.
    std::lock_guard lock(app.system.lock);
    std::string out = "{\n";
    out += "  \"ended\": \"" + std::string(endName(app.context.run.ended())) + "\",\n";
    // The error member appears only when the run ended in an error.
    if (app.context.run.ended() == script::EndReason::Error)
        out += "  \"error\": " + jsonString(app.context.run.endError()) + ",\n";
    out += "  \"virtualTimeMs\": " + std::to_string(platform::hasBackend() ? platform::elapsedMs() : 0) + ",\n";
    out += "  \"flags\": " + integerTable(app.context.flags) + ",\n";
    out += "  \"strings\": " + stringTable(app.context.strings) + ",\n";
    out += "  \"globalFlags\": " + integerTable(app.system.globalFlags) + ",\n";
    out += "  \"globalStrings\": " + stringTable(app.system.globalStrings) + ",\n";
    out += "  \"protagonist\": " + jsonString(platform::cp932ToUtf8(app.system.protagonist.value_or(""))) + ",\n";
    // The atomic's bool prints through to_string as 0 or 1.
    out += "  \"fullScreen\": " + std::to_string(app.preferences.fullScreen.load()) + ",\n";
    out += "  \"boxes\": " + boxList() + ",\n";
    out += "  \"boxesNotKept\": " + std::to_string(platform::hasBackend() ? platform::messageBoxesNotKept() : 0) + ",\n";
    // The last member carries no trailing comma.
    out += "  \"unhandled\": " + unhandledCommands(app.context) + "\n";
    return out + "}\n";
}

bool writeRunDump(Application& app, const std::string& path) {
    std::string json = runDumpJson(app);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // fclose is checked as well, since buffered data can fail to reach the file on close. A
    // failure in either step returns false and may leave a partial file.
    return std::fclose(f) == 0 && ok;
}

}  // namespace qeli::app
