/*
 * Runs the script verbs compile, check, disasm and commands. compileFile is the path they share:
 * it reads the file, turns away compiled scripts, pre-converts the text and compiles it, through a
 * PrintingReporter that prints each message with the source line it points at and counts errors
 * and warnings. compile writes a .qls file, check sums up each file and also warns about commands
 * the engine lacks, and disasm lists either a .qls file or the compilation of a source file.
 * commands prints the reference built from the engine's command table, and run picks the verb by
 * the first argument.
 */
#include "script_command.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine_commands.h"
#include "command_reference.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"
#include "script/compiler.h"
#include "script/qls_file_writer.h"
#include "script/script_loader.h"
#include "script/source_preconversion.h"
#include "script_listing.h"

namespace qeli::tools {

namespace {

// Prints each compiler message as its diagnostic line with the source line it points at, in UTF-8,
// and answers Retry so that every check reports every error it finds.
class PrintingReporter final : public script::CompilerReporter {
public:
    // The stream is stderr for compile and disasm and stdout for check.
    PrintingReporter(std::string file, FILE* out) : m_file(std::move(file)), m_out(out) {}

    // The text the next messages are about; `cp932` says whether it still needs converting.
    void setSource(std::span<const uint8_t> text, bool cp932) {
        // Until the first call, report prints only the diagnostic line; compileFile calls this
        // again between pre-conversion and compilation so that line numbers refer to the text the
        // messages are about.
        m_source.emplace(text);
        m_cp932 = cp932;
    }
    // A line of the text in UTF-8, whole.
    std::string lineText(int32_t line) const {
        // Converted text is taken line by line from SourceText; otherwise the lines are counted
        // below by '\n'.
        if (m_cp932) return platform::cp932ToUtf8(m_source->lineText(line, 4096));
        std::string_view text(reinterpret_cast<const char*>(m_source->bytes().data()), m_source->bytes().size());
        for (int32_t i = 0; i < line && !text.empty(); ++i) {
            const size_t newline = text.find('\n');
            text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        }
        // Cutting at '\r' as well keeps CRLF endings out of the printed line.
        return std::string(text.substr(0, text.find_first_of("\r\n")));
    }
    int errors() const { return m_count[0]; }
    int warnings() const { return m_count[1]; }

    platform::BoxAnswer report(const script::CompilerMessage& message) override {
        // The count is indexed by the severity's value; errors() reads slot 0 and warnings() slot
        // 1, so severity 0 counts as an error.
        ++m_count[static_cast<int>(message.severity)];
        std::fprintf(m_out, "%s\n", platform::escapeForTerminal(script::diagnosticLine(m_file, message)).c_str());
        if (m_source) {
            // Message lines are zero-based, as lineText takes them, so one is added for display.
            std::fprintf(m_out, "%6d | %s\n", message.line + 1, platform::escapeForTerminal(lineText(message.line)).c_str());
        }
        return platform::BoxAnswer::Retry;
    }

private:
    std::string m_file;
    FILE* m_out;
    std::optional<script::SourceText> m_source;
    bool m_cp932 = true;
    int m_count[3] = {};
};

// The failure is printed here, so callers only return 1.
std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    auto bytes = platform::readWholeFile(path);
    if (!bytes) std::fprintf(stderr, "qeli-tool: cannot read %s\n", path.c_str());
    return bytes;
}

// A warning on its line for every command of the compiled text that the engine has no
// implementation for: a run passes over it (and its --dump counts it under "unhandled").
void warnAboutUnimplementedCommands(const script::CompiledScript& compiled, std::span<const uint8_t> text,
                                    script::CompilerReporter& reporter) {
    const script::CommandTable& table = app::engineCommandTable();
    const script::SourceText source(text);
    script::ScriptRecord record;
    record.setTables(compiled);
    const int32_t length = record.codeLength();
    // Code is made of units: a command word, a count word and that many parameters, or else a
    // single word. A command at 10 with count 3 moves p to 15, and the step is clamped to the
    // length so a count past the end stops the loop.
    for (int32_t p = 0; p < length;) {
        const script::Token* token = record.token(record.code[static_cast<size_t>(p)]);
        if (!token || token->kind() != script::TokenType::Command) {
            ++p;
            continue;
        }
        const char* name = record.text(token->nameOffset);
        const int row = table.find(name);
        // A name the table lacks (kEndRow) is not warned about; only rows that exist without a
        // handler are.
        const bool unimplemented = row != script::CommandTable::kEndRow && !table.row(row).handler;
        // A position with no source offset gets no warning.
        if (unimplemented && static_cast<size_t>(p) < compiled.sourceOffsets.size()) {
            const uint32_t offset = compiled.sourceOffsets[static_cast<size_t>(p)];
            reporter.report({"", std::string(name) + " is not implemented yet: the engine passes over it",
                             platform::BoxButtons::Ok, source.lineOf(offset), source.columnOf(offset)});
        }
        // A negative count counts as 0, and so does a command word with no count word after it.
        const int32_t count = p + 1 < length ? std::max(record.code[static_cast<size_t>(p) + 1], 0) : 0;
        p = static_cast<int32_t>(std::min<int64_t>(int64_t{p} + 2 + count, length));
    }
}

// How a file is compiled: as the engine does, or for authors, with every check and the commands the
// engine has no implementation for.
enum class Purpose { Compile, Check };

// errors starts at 1 so that each early `return {}` counts as a failure with no compiled script.
struct Outcome {
    std::optional<script::CompiledScript> compiled;
    int errors = 1;
    int warnings = 0;
};

// Source text through the pre-conversion and the compiler, with every message printed to `out`.
Outcome compileFile(const std::string& path, FILE* out, Purpose purpose) {
    auto bytes = readFile(path);
    if (!bytes) return {};
    if (script::hasCompiledScriptMagic(*bytes)) {
        std::fprintf(stderr, "qeli-tool: %s is a compiled script already, not source text\n", path.c_str());
        return {};
    }
    PrintingReporter reporter(path, out);
    std::span<const uint8_t> raw(*bytes);
    // Messages about reading the text point into it as UTF-8, the only text that is converted.
    reporter.setSource(script::hasUtf8ByteOrderMark(raw) ? raw.subspan(3) : raw, false);
    auto text = script::preconvertScriptSource(raw, reporter);
    // A failed pre-conversion counts as at least one error, even when nothing was reported.
    if (!text) return {std::nullopt, std::max(reporter.errors(), 1), reporter.warnings()};
    // From here on, messages point into the converted CP932 text.
    reporter.setSource(*text, true);
    // Check runs every check; Compile stops at the first failure, as the engine does.
    const auto mode = purpose == Purpose::Check ? script::CheckMode::RunEveryCheck : script::CheckMode::StopAtFirstFailure;
    auto compiled = script::compileScriptSource(*text, reporter, mode);
    if (compiled && purpose == Purpose::Check) warnAboutUnimplementedCommands(*compiled, *text, reporter);
    // A compilation that fails without reporting an error still counts as one error.
    const int errors = compiled ? reporter.errors() : std::max(reporter.errors(), 1);
    // Any error drops the compiled result, even if the compiler returned one.
    return {errors ? std::nullopt : std::move(compiled), errors, reporter.warnings()};
}

// The result of fclose is checked as well, because buffered data may only fail to write when the
// file is closed.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "qeli-tool: cannot write %s\n", path.c_str());
    return ok;
}

// Replaces the extension after the last slash with .qls: "a.txt" gives "a.qls" and "dir.v/a" gives
// "dir.v/a.qls"; a source already named .qls gives its own name, which compile turns away.
std::string defaultOutput(const std::string& source) {
    size_t slash = source.find_last_of('/');
    size_t dot = source.find_last_of('.');
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? source.substr(0, dot)
                                                                                                 : source;
    return stem + ".qls";
}

int compile(const std::vector<std::string>& args) {
    std::string source, output;
    bool scramble = false;
    // -o takes the next argument; the first other argument is the source, and any second one is
    // wrong usage.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
        else if (args[i] == "--scramble") scramble = true;
        else if (source.empty()) source = args[i];
        else return wrongArguments(scriptSubCommand(), "compile");
    }
    if (source.empty()) return wrongArguments(scriptSubCommand(), "compile");
    if (output.empty()) output = defaultOutput(source);
    // By identity, so that another spelling or link of the source is caught too.
    auto sourceIdentity = platform::fileIdentity(source);
    // Exit code 2 with nothing compiled; for example "x.qls" with no -o names itself as output.
    if (output == source || (sourceIdentity && platform::fileIdentity(output) == sourceIdentity)) {
        std::fprintf(stderr, "qeli-tool: %s would overwrite its source; name the output with -o\n", source.c_str());
        return 2;
    }
    Outcome outcome = compileFile(source, stderr, Purpose::Compile);
    if (!outcome.compiled) return 1;
    const script::CompiledScript* compiled = &*outcome.compiled;
    // With --scramble, the writer gets kScrambled as its flag; otherwise 0.
    const uint16_t scrambleFlag = scramble ? script::kScrambled : 0;
    if (!writeFile(output, script::writeCompiledScript(*compiled, {.scrambleFlag = scrambleFlag}))) return 1;
    std::printf("compiled %s to %s (%zu code words)\n", source.c_str(), output.c_str(), compiled->code.size());
    return 0;
}

// Gives "1 error" but "0 errors" and "2 errors".
std::string plural(int count, const char* noun) { return std::to_string(count) + " " + noun + (count == 1 ? "" : "s"); }

// Every file is checked, even after one fails, and each gets a summary line on stdout after its
// messages. The status is 1 if any file had errors, or warnings under --strict.
int check(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool strict = false;
    for (const std::string& arg : args) {
        if (arg == "--strict") strict = true;
        else files.push_back(arg);
    }
    if (files.empty()) return wrongArguments(scriptSubCommand(), "check");
    int status = 0;
    for (const std::string& file : files) {
        Outcome outcome = compileFile(file, stdout, Purpose::Check);
        if (outcome.errors || (strict && outcome.warnings)) status = 1;
        std::printf("checked %s: %s, %s\n", file.c_str(), plural(outcome.errors, "error").c_str(),
                    plural(outcome.warnings, "warning").c_str());
    }
    return status;
}

// The author's reference, from the engine's own command table.
int commands(const std::vector<std::string>& args) {
    if (!args.empty()) return wrongArguments(scriptSubCommand(), "commands");
    std::vector<std::string> problems;
    // Problems are printed even when a reference is built; only a missing reference fails the
    // command.
    auto reference = commandReference(app::engineCommandTable(), commandDescriptions(), problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "qeli-tool: %s\n", problem.c_str());
    if (!reference) return 1;
    std::fputs(reference->c_str(), stdout);
    return 0;
}

// A file with the compiled magic is listed as it stands; any other file is compiled as the engine
// would, with its messages on stderr, and listed as not scrambled.
int disasm(const std::vector<std::string>& args) {
    if (args.size() != 1) return wrongArguments(scriptSubCommand(), "disasm");
    auto bytes = readFile(args[0]);
    if (!bytes) return 1;
    std::optional<std::string> listing;
    if (script::hasCompiledScriptMagic(*bytes)) {
        listing = listCompiledScriptFile(*bytes);
        if (!listing) std::fprintf(stderr, "qeli-tool: %s: tables lie outside the file\n", args[0].c_str());
    } else {
        if (auto outcome = compileFile(args[0], stderr, Purpose::Compile); outcome.compiled)
            listing = listCompiledScript(*outcome.compiled, false);
    }
    if (!listing) return 1;
    std::fputs(listing->c_str(), stdout);
    return 0;
}

// The options declared for each verb; the loops in compile and check parse the same spellings.
constexpr Option kCompileOptions[] = {{"-o", true}, {"--scramble"}};
constexpr Option kCheckOptions[] = {{"--strict"}};

constexpr Verb kVerbs[] = {
    {"compile", "SOURCE [-o OUT.qls] [--scramble]", "compile source text to a .qls file", kCompileOptions},
    {"check", "[--strict] SOURCE...",
     "print every problem of each source file; --strict fails on warnings too", kCheckOptions},
    {"disasm", "FILE", "list a .qls file, or the compilation of a source file"},
    {"commands", "", "print the reference of every script command (docs/commands.md) as Markdown"},
};

// An action that matches none of the three above is handled as disasm.
int run(std::span<const std::string> arguments) {
    const std::string& action = arguments[0];
    std::vector<std::string> args(arguments.begin() + 1, arguments.end());
    if (action == "compile") return compile(args);
    if (action == "check") return check(args);
    if (action == "commands") return commands(args);
    return disasm(args);
}

}  // namespace

// Built once on the first call; the same object is returned after that.
const SubCommand& scriptSubCommand() {
    static const SubCommand command{"script", "scripts: compile, check, disasm, commands", kVerbs, run};
    return command;
}

}  // namespace qeli::tools
