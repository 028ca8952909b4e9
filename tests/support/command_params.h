// Parameters as the interpreter binds them, for tests that call command handlers directly.
#pragma once

#include <cstdint>

#include "script/command_table.h"

namespace qeli::testing {

inline script::Param integerParam(int32_t value) {
    script::Param p;
    p.type = script::TokenType::IntConstant;
    p.value = value;
    p.empty = false;
    return p;
}

// A string constant; the text must outlive the parameter.
inline script::Param textParam(const char* value) {
    script::Param p;
    p.type = script::TokenType::StringConstant;
    p.text = value;
    p.empty = false;
    return p;
}

}  // namespace qeli::testing
