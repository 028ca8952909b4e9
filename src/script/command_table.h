// The command table: every script command by name, with its interrupt flag and, once a subsystem
// binds it, its handler and parameter forms; and the shapes shared by all handlers (parameter
// references and results).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_result.h"
#include "script/parameter_forms.h"
#include "script/qls_format.h"

namespace qeli::script {

struct ScriptContext;

inline constexpr int kMaxParameters = 128;
inline constexpr int kCommandCount = 333;

// What a parameter of a command refers to. Integer kinds carry the value of their cell; string kinds
// carry their text (null for an absent string variable); words carry their text. `token` is the
// parameter's token index in the running script, for the commands that look at the token itself.
struct Param {
    TokenType type = TokenType::Temporary;
    int32_t token = -1;
    int32_t value = 0;
    const char* text = nullptr;
    bool empty = true;

    bool isInteger() const { return !empty && isIntegerKind(type); }
    bool isString() const { return !empty && isStringKind(type); }
    bool isWord() const { return !empty && type == TokenType::Word; }
    // Text for reading: an absent string reads as empty.
    const char* str() const { return text ? text : ""; }
};

// A handler returns no result at all (nullopt) or a result record.
using CommandHandler = std::optional<CommandResult> (*)(ScriptContext& context, int32_t count, const Param* params);

// One row a subsystem exports for a command it implements.
struct CommandBinding {
    std::string_view name;
    CommandHandler handler;
    ParameterForms forms;
};

// A row without a handler (a command with no implementation) accepts no count, so the forms alone
// decide whether the handler is called.
struct CommandRow {
    const char* name;
    CommandHandler handler;
    int32_t flag;
    ParameterForms forms{};
};

// Rows 0 to 332 in the fixed order; row 333 has an empty name and ends every search.
class CommandTable {
public:
    static constexpr int kEndRow = kCommandCount;

    CommandTable();

    // Linear search, names compared exactly; kEndRow when there is no such command.
    int find(std::string_view name) const;
    const CommandRow& row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    // Gives each row's command its handler and forms. Returns the names of the rows that bound
    // nothing: names that are no command, and commands that were bound already.
    std::vector<std::string_view> bind(std::span<const CommandBinding> rows);

private:
    std::array<CommandRow, kCommandCount + 1> m_rows;
};

}  // namespace qeli::script
