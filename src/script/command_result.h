// What a command handler gives back: nothing at all (no record), or a result record of no value, an
// integer or a string, which the interpreter stores into the pending target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qeli::script {

enum class ResultKind : int32_t { None = 0, Integer = 1, String = 2 };

struct CommandResult {
    ResultKind kind = ResultKind::None;
    int32_t value = 0;
    std::optional<std::string> text;

    static CommandResult none() { return {}; }
    static CommandResult integer(int32_t v) { return {ResultKind::Integer, v, std::nullopt}; }
    static CommandResult string(std::string s) { return {ResultKind::String, 0, std::move(s)}; }
};

}  // namespace qeli::script
