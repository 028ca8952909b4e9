// What a reader gives back: the value it read, or the reason it refused the bytes ("BMP: palette runs
// past the end of the file"). Reasons name the format first and then what was wrong, so a log line or
// a tool can show them as they are. Nothing is thrown: the caller decides what the player sees.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qeli::files {

struct Refusal {
    std::string reason;
};

// `std::expected`-like: either a T or a Refusal.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Refusal refusal) : m_state(std::in_place_index<1>, std::move(refusal)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok(). The refusal converts to a Result of any type, so a caller hands it on with
    // `return result.refusal();`.
    const Refusal& refusal() const { return std::get<1>(m_state); }
    const std::string& reason() const { return refusal().reason; }

private:
    std::variant<T, Refusal> m_state;
};

// A result with nothing to give back but success.
using Status = Result<std::monostate>;
inline Status succeeded() { return std::monostate{}; }

inline Refusal refuse(std::string reason) { return Refusal{std::move(reason)}; }

// The same refusal with the part it came from in front: "colour image: PNG: ...".
inline Refusal within(std::string_view part, const Refusal& inner) {
    return Refusal{std::string(part) + ": " + inner.reason};
}

}  // namespace qeli::files
