#include "script/script_loader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/byte_reader.h"
#include "files/file_utilities.h"
#include "files/program_data.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "saved/read_text_record.h"
#include "script/compiler.h"
#include "script/script_context.h"
#include "script/source_preconversion.h"

namespace qeli::script {

namespace {

struct Header {
    uint16_t scramble;
    int32_t codeOffset, codeCount, tokenOffset, tokenCount, dataOffset, dataSize, temporaryCount;
};

// The first min(header size, 48) bytes of the file over a zeroed 48-byte header: a short header reads
// as 0 in the fields it does not cover.
Header readHeader(std::span<const uint8_t> bytes, size_t headerSize) {
    uint8_t raw[kQlsHeaderSize] = {};
    std::memcpy(raw, bytes.data(), std::min({headerSize, kQlsHeaderSize, bytes.size()}));

    files::ByteReader r(std::span<const uint8_t>(raw, kQlsHeaderSize));
    Header h{};
    r.seek(kQlsScrambleFlagOffset);
    h.scramble = r.u16();
    r.seek(kQlsCodeOffset);
    h.codeOffset = r.i32();
    h.codeCount = r.i32();
    h.tokenOffset = r.i32();
    h.tokenCount = r.i32();
    h.dataOffset = r.i32();
    h.dataSize = r.i32();
    h.temporaryCount = r.i32();
    return h;
}

// A script that cannot be made runnable: source the compiler rejects, or a damaged compiled file.
void reportConvertFailure(std::string_view fileName) {
    platform::showMessageBox("Script Convert Error",
                             "Script Convert Error\n\nScripte[" + platform::cp932ToUtf8(fileName) + "]",
                             platform::BoxButtons::Ok, platform::BoxIcon::Error);
}

// Shows every message of the compiler in its box and keeps the first that rejects the script, so
// that the failure names its line.
class RejectionKeepingReporter final : public CompilerReporter {
public:
    explicit RejectionKeepingReporter(std::string file) : m_boxes(std::move(file)) {}
    platform::BoxAnswer report(const CompilerMessage& message) override {
        if (message.rejects() && !m_rejection) m_rejection = message;
        return m_boxes.report(message);
    }
    // "<line>: cannot be compiled: <the message's first line>", the line counted from 1.
    std::string reason(std::string_view fileName) const {
        std::string reason = platform::cp932ToUtf8(fileName);
        if (!m_rejection) return reason + ": cannot be compiled";
        std::string_view text = m_rejection->text;
        return reason + ":" + std::to_string(int64_t{m_rejection->line} + 1) +
               ": cannot be compiled: " + std::string(text.substr(0, text.find('\n')));
    }

private:
    BoxReporter m_boxes;
    std::optional<CompilerMessage> m_rejection;
};

}  // namespace

bool hasCompiledScriptMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 'Q' && bytes[1] == 'L' && bytes[2] == 'S';
}

std::optional<CompiledScript> parseCompiledScript(std::span<const uint8_t> bytes, std::string* damage) {
    auto refuse = [damage](const char* why) {
        if (damage) *damage = why;
        return std::nullopt;
    };
    if (!hasCompiledScriptMagic(bytes)) return refuse("not a compiled script");
    // A header that does not hold its own size field, or is larger than the file, is not a header:
    // read as zeros it would make an empty script of any damaged file.
    files::ByteReader probe(bytes);
    probe.seek(kQlsHeaderSizeOffset);
    const int64_t headerSize = probe.i32();
    if (probe.failed() || headerSize < static_cast<int64_t>(kQlsHeaderSizeOffset + 4) ||
        headerSize > static_cast<int64_t>(bytes.size()))
        return refuse("damaged compiled script: the header size does not fit the file");
    Header h = readHeader(bytes, static_cast<size_t>(headerSize));
    files::ByteReader file(bytes);
    auto code = file.at(h.codeOffset, int64_t{h.codeCount} * 4);
    auto tokens = file.at(h.tokenOffset, int64_t{h.tokenCount} * int64_t{kQlsTokenSize});
    auto data = file.at(h.dataOffset, h.dataSize);
    if (!code) return refuse("damaged compiled script: the code stream lies outside the file");
    if (!tokens) return refuse("damaged compiled script: the token table lies outside the file");
    if (!data) return refuse("damaged compiled script: the data area lies outside the file");
    if (h.temporaryCount < 0) return refuse("damaged compiled script: the temporary count is negative");

    CompiledScript script;
    script.code.resize(static_cast<size_t>(h.codeCount));
    files::ByteReader c(*code);
    for (int32_t& word : script.code) word = c.i32();
    script.tokens.resize(static_cast<size_t>(h.tokenCount));
    files::ByteReader t(*tokens);
    for (Token& token : script.tokens) {
        token.type = t.i32();
        token.nameOffset = t.i32();
        token.valueOffset = t.i32();
        // The command-row cache is run-time state: every load resolves the names afresh.
        int32_t aux = t.i32();
        token.aux = token.kind() == TokenType::Command ? 0 : aux;
    }
    script.data.assign(data->begin(), data->end());
    if (h.scramble == kScrambled)
        for (uint8_t& b : script.data) b ^= kScrambleKey;
    // Every temporary is named by a token of its own, so more than the token count are never reached;
    // the cap keeps a forged count from allocating more than the file can use.
    script.temporaryCount = std::min(h.temporaryCount, h.tokenCount);
    return script;
}

bool loadScriptInto(ScriptContext& context, ScriptRecord& record, std::string_view fileName, std::string* failure) {
    auto fail = [&](const std::string& reason) {
        if (failure) *failure = reason;
        return false;
    };
    const std::string name = platform::cp932ToUtf8(fileName);
    auto bytes = context.files.read(fileName, files::LooseFileAccess::Retrying);
    if (!bytes) return fail(name + (files::fileExists(fileName) ? ": cannot be read" : ": not found"));

    std::optional<CompiledScript> script;
    std::string damage;
    RejectionKeepingReporter reporter(name);
    if (hasCompiledScriptMagic(*bytes)) {
        script = parseCompiledScript(*bytes, &damage);
        damage = name + ": " + damage;
    } else {
        if (auto text = preconvertScriptSource(*bytes, reporter)) script = compileScriptSource(*text, reporter);
        damage = reporter.reason(fileName);
    }
    if (!script) {
        reportConvertFailure(fileName);
        return fail(damage);
    }
    bytes.reset();
    record.setTables(std::move(*script));
    record.fileName = std::string(fileName);
    record.readFlags = context.readText.flagsFor(fileName, record.codeLength());
    return true;
}

ScriptRecord& loadScript(ScriptContext& context, std::string_view fileName, std::string* failure) {
    ScriptRecord& record = context.push();
    loadScriptInto(context, record, fileName, failure);
    return record;
}

}  // namespace qeli::script
