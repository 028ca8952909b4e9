/*
 * Resolves brace and label words in the compiled code array, which holds token indices. A command
 * takes one slot, then a count slot, then that many parameter slots, and nextUnit steps over the
 * whole unit so parameters are never read as labels. linkBlocksAndLabels must run first: it stores
 * in each brace word's cell the position of its partner, and in each label word's cell the label's
 * own position. checkLabelReferences then treats a non-negative cell as a defined label. Every
 * problem is reported as a warning, and linking goes on after it.
 */
#include "script/code_linker.h"

#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

namespace qeli::script {

namespace {

class CodeLinker {
public:
    CodeLinker(ScriptBuilder& builder, const SourceText& source, CompilerReporter& reporter)
        : m_builder(builder), m_code(builder.code()), m_source(source), m_reporter(reporter) {}

    void linkBlocksAndLabels() {
        std::vector<int32_t> openBraces;
        for (int32_t p = 0; p < size(); p = nextUnit(p)) {
            const Token& token = tokenAt(p);
            if (token.kind() == TokenType::Command) {
                // nextUnit(p) may equal size() at the end of the code; isWordAt checks the bound,
                // so a trailing 'if' is also reported.
                if (name(token) == "if" && !isWordAt(nextUnit(p), "{"))
                    report(p, "括弧対応エラー", "'if' without a block: a '{' must follow its condition");
                continue;
            }
            if (token.kind() != TokenType::Word) continue;
            std::string_view text = name(token);
            if (text == "{") {
                openBraces.push_back(p);
            } else if (text == "}") {
                // A "}" with no open "{" is passed over and its cell is left untouched.
                if (openBraces.empty()) continue;
                int32_t open = openBraces.back();
                openBraces.pop_back();
                // A block followed by "else {": skipping it enters the else-block.
                bool elseFollows = isWordAt(p + 1, "else") && isWordAt(p + 2, "{");
                // For "{ a } else { b }" at positions 0 to 6, the "}" at 2 is followed by else at
                // 3 and "{" at 4, so cell 0 gets 4 and skipping the if-block lands on the
                // else-block's brace.
                m_builder.setCell(tokenAt(open).valueOffset, elseFollows ? p + 2 : p);
                // The closing brace points back to its opening one.
                m_builder.setCell(token.valueOffset, open);
            } else if (text != "else") {
                // Any other word is a label definition; a cell that already holds a position means
                // this label came before, and that first position stays.
                if (m_builder.cell(token.valueOffset) >= 0)
                    report(p, wordMessage("LABEL repetition (同一ラベルが重複しています)", text),
                           "label '" + utf8(text) + "' is defined again; the first definition counts");
                else
                    m_builder.setCell(token.valueOffset, p);
            }
        }
        // A block left open (its "}" was inside a string) runs to the end of the script when skipped.
        for (int32_t open : openBraces) m_builder.setCell(tokenAt(open).valueOffset, size());
    }

    // Every word given to a command must be a label defined in this script, except the label that
    // ScriptJump and ScriptCall look for in another file.
    void checkLabelReferences() {
        // Reads the cells written by linkBlocksAndLabels, so it must run after it.
        for (int32_t p = 0; p < size(); p = nextUnit(p)) {
            const Token& token = tokenAt(p);
            if (token.kind() != TokenType::Command) continue;
            const bool otherFile = name(token) == "ScriptJump" || name(token) == "ScriptCall";
            // The slot after a command holds its parameter count.
            const int32_t count = m_code[static_cast<size_t>(p) + 1];
            for (int32_t i = 0; i < count; ++i) {
                const Token& parameter = tokenAt(p + 2 + i);
                // Non-word parameters are values, and parameter 1 of ScriptJump and ScriptCall
                // names a label in another file, so neither is checked here.
                if (parameter.kind() != TokenType::Word || (otherFile && i == 1)) continue;
                std::string_view text = name(parameter);
                if (isBraceOperatorOrElse(text) || m_builder.cell(parameter.valueOffset) >= 0) continue;
                report(p, wordMessage("LABEL not found (対応ラベルが見つかりません)", text),
                       "label '" + utf8(text) + "' is not defined in this file");
            }
        }
    }

private:
    int32_t size() const { return static_cast<int32_t>(m_code.size()); }
    const Token& tokenAt(int32_t p) const { return m_builder.token(m_code[static_cast<size_t>(p)]); }
    std::string_view name(const Token& token) const { return m_builder.text(token.nameOffset); }
    bool isWordAt(int32_t p, std::string_view text) const {
        return p < size() && tokenAt(p).kind() == TokenType::Word && name(tokenAt(p)) == text;
    }
    // A command with its count and parameters is one unit; every other word is one.
    int32_t nextUnit(int32_t p) const {
        if (tokenAt(p).kind() != TokenType::Command) return p + 1;
        // For example, a command at 5 with count 2 has parameters at 7 and 8, and the next unit
        // starts at 9.
        return p + 2 + m_code[static_cast<size_t>(p) + 1];
    }
    static bool isBraceOperatorOrElse(std::string_view text) {
        return text == "{" || text == "}" || text == "else" ||
               (text.size() == 1 && std::string_view("+-*/%=<>^|&").find(text[0]) != std::string_view::npos);
    }

    static std::string utf8(std::string_view cp932) { return platform::cp932ToUtf8(cp932); }

    void report(int32_t p, std::string text, std::string summary) {
        // The message points at the source offset the builder recorded for code position p.
        const uint32_t offset = m_builder.sourceOffsetAt(p);
        m_reporter.report(CompilerMessage{std::move(text), std::move(summary), platform::BoxButtons::Ok,
                                          m_source.lineOf(offset), m_source.columnOf(offset), Severity::Warning});
    }

    ScriptBuilder& m_builder;
    const std::vector<int32_t>& m_code;
    const SourceText& m_source;
    CompilerReporter& m_reporter;
};

}  // namespace

void linkCode(ScriptBuilder& builder, const SourceText& source, CompilerReporter& reporter) {
    CodeLinker linker(builder, source, reporter);
    // The order matters: reference checking depends on the cells set by linking.
    linker.linkBlocksAndLabels();
    linker.checkLabelReferences();
}

}  // namespace qeli::script
