/*
 * Builds a compiled script's tables: a code stream of token indexes with each word's source
 * offset, a token table, and a byte data area of zero-terminated texts and 4-byte cells. Token
 * helpers add their texts and cells to the data area and return the token's index. Command and
 * word tokens are shared by name, and finish moves everything into a CompiledScript.
 */
#include "script/script_builder.h"

#include <cstring>

namespace qeli::script {

// Offset 0 holds an empty text, so that tokens whose name offset is 0 (constants, temporaries) never
// match a label by name.
ScriptBuilder::ScriptBuilder() { m_data.push_back(0); }

int32_t ScriptBuilder::addText(std::string_view text) {
    // Returns the offset of the text's first byte; the terminating zero marks where text() ends
    // its view.
    auto offset = static_cast<int32_t>(m_data.size());
    m_data.insert(m_data.end(), text.begin(), text.end());
    m_data.push_back(0);
    return offset;
}

// Names that many tokens carry ("Flag", "String") are stored once.
int32_t ScriptBuilder::internText(std::string_view text) {
    return findOrAdd(m_names, text, [&] { return addText(text); });
}

int32_t ScriptBuilder::addCell(int32_t value) {
    // Cells are packed with no alignment, in the machine's byte order.
    auto offset = static_cast<int32_t>(m_data.size());
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    m_data.insert(m_data.end(), bytes, bytes + 4);
    return offset;
}

int32_t ScriptBuilder::addToken(TokenType type, int32_t nameOffset, int32_t valueOffset, int32_t aux) {
    m_tokens.push_back(Token{static_cast<int32_t>(type), nameOffset, valueOffset, aux});
    return static_cast<int32_t>(m_tokens.size()) - 1;
}

int32_t ScriptBuilder::command(std::string_view name) {
    return findOrAdd(m_commands, name, [&] { return addToken(TokenType::Command, internText(name), 0, 0); });
}

int32_t ScriptBuilder::word(std::string_view text) {
    // One token and one cell, starting at -1, serve every use of the same word text.
    return findOrAdd(m_words, text, [&] { return addToken(TokenType::Word, internText(text), addCell(-1), -1); });
}

int32_t ScriptBuilder::brace(std::string_view text) {
    // Braces are not shared. Each gets its own cell, which the interpreter reads as that brace's
    // linked position, so two braces with one cell would jump to the same place.
    return addToken(TokenType::Word, internText(text), addCell(-1), -1);
}

int32_t ScriptBuilder::number(int32_t value) { return addToken(TokenType::IntConstant, 0, addCell(value), 0); }

int32_t ScriptBuilder::stringLiteral(std::string_view text) {
    return addToken(TokenType::StringLiteral, 0, addText(text), 0);
}

int32_t ScriptBuilder::variable(TokenType type, std::string_view name, int32_t indexCell) {
    return addToken(type, internText(name), 0, indexCell);
}

// A temporary's value offset holds its running index, not a data offset.
int32_t ScriptBuilder::temporary() { return addToken(TokenType::Temporary, 0, m_temporaryCount++, 0); }

void ScriptBuilder::emit(int32_t word, uint32_t sourceOffset) {
    m_code.push_back(word);
    m_codeSource.push_back(sourceOffset);
}

std::string_view ScriptBuilder::text(int32_t offset) const {
    // An out-of-range offset gives an empty view; cell and setCell likewise read 0 and ignore
    // writes outside the area.
    if (offset < 0 || static_cast<size_t>(offset) >= m_data.size()) return {};
    return reinterpret_cast<const char*>(m_data.data() + offset);
}

int32_t ScriptBuilder::cell(int32_t offset) const {
    int32_t value = 0;
    if (offset >= 0 && static_cast<size_t>(offset) + 4 <= m_data.size()) std::memcpy(&value, m_data.data() + offset, 4);
    return value;
}

void ScriptBuilder::setCell(int32_t offset, int32_t value) {
    if (offset >= 0 && static_cast<size_t>(offset) + 4 <= m_data.size()) std::memcpy(m_data.data() + offset, &value, 4);
}

CompiledScript ScriptBuilder::finish() {
    CompiledScript script;
    script.code = std::move(m_code);
    script.tokens = std::move(m_tokens);
    script.data = std::move(m_data);
    script.temporaryCount = m_temporaryCount;
    script.sourceOffsets = std::move(m_codeSource);
    return script;
}

}  // namespace qeli::script
