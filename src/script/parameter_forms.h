// The parameter forms of a command: which parameter counts it accepts, and what it gives back for a
// count it does not accept. The interpreter checks them before it calls the handler, so a handler
// sees only counts of its forms. Only counts are checked: the original reads any parameter kind
// (a string read as an integer is 0), so kinds stay the handlers' business.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "script/command_result.h"

namespace qeli::script {

// What a command gives back for a parameter count outside its forms: no result at all (a pending
// target keeps its value), a result without a value (an integer target receives 0), or an integer.
struct Refusal {
    enum class Kind : uint8_t { NoResult, EmptyResult, Integer };
    Kind kind = Kind::NoResult;
    int32_t value = 0;

    std::optional<CommandResult> result() const {
        switch (kind) {
        case Kind::EmptyResult: return CommandResult::none();
        case Kind::Integer: return CommandResult::integer(value);
        case Kind::NoResult: break;
        }
        return std::nullopt;
    }
    constexpr bool operator==(const Refusal&) const = default;
};

inline constexpr Refusal kEmptyResult{Refusal::Kind::EmptyResult, 0};
constexpr Refusal integerResult(int32_t value) { return {Refusal::Kind::Integer, value}; }

// Written as a list of counts, e.g. "2", "2-5", "1,4,5,7,8", "3+" (three or more) or "*" (any count).
// The text is read at compile time: a malformed list does not compile.
class ParameterForms {
public:
    // Counts past this are only accepted as part of an open "N+" form.
    static constexpr int kLargestExactCount = 63;

    // No count at all: the forms of a command that has no handler.
    constexpr ParameterForms() = default;
    consteval ParameterForms(const char* counts, Refusal refusal = {}) : m_refusal(refusal) { parse(counts); }

    constexpr bool accepts(int32_t count) const {
        if (static_cast<uint32_t>(count) <= kLargestExactCount) return (m_counts >> count) & 1;
        return m_andMore && count > 0;
    }
    std::optional<CommandResult> refusal() const { return m_refusal.result(); }
    constexpr bool operator==(const ParameterForms&) const = default;

private:
    consteval void parse(std::string_view text) {
        if (text == "*") {
            m_counts = ~uint64_t{0};
            m_andMore = true;
            return;
        }
        for (;;) {
            const int low = number(text);
            int high = low;
            if (!text.empty() && text.front() == '-') {
                text.remove_prefix(1);
                high = number(text);
            } else if (!text.empty() && text.front() == '+') {
                text.remove_prefix(1);
                high = kLargestExactCount;
                m_andMore = true;
            }
            if (high < low) throw "a count range runs backwards";
            for (int n = low; n <= high; ++n) m_counts |= uint64_t{1} << n;
            if (text.empty()) return;
            if (text.front() != ',') throw "counts are separated by commas";
            text.remove_prefix(1);
        }
    }
    static consteval int number(std::string_view& text) {
        if (text.empty() || text.front() < '0' || text.front() > '9') throw "a count is expected";
        int value = 0;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
            value = value * 10 + (text.front() - '0');
            text.remove_prefix(1);
            if (value > kLargestExactCount) throw "counts above 63 can only be accepted as N+";
        }
        return value;
    }

    uint64_t m_counts = 0;
    bool m_andMore = false;
    Refusal m_refusal;
};

}  // namespace qeli::script
