// A system key table: up to 16 Windows virtual-key codes. The game thread replaces a table while
// the game window reads it on the main thread, so each entry is a word of its own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace qeli::interaction {

class KeyTable {
public:
    static constexpr size_t kCapacity = 16;

    KeyTable() = default;
    KeyTable(std::initializer_list<int32_t> keys) { assign(std::span(keys.begin(), keys.size())); }
    KeyTable& operator=(std::initializer_list<int32_t> keys) {
        assign(std::span(keys.begin(), keys.size()));
        return *this;
    }

    // The first 16 codes; zeros are left out, as 0 marks the end of the table.
    void assign(std::span<const int32_t> keys) {
        size_t count = 0;
        for (size_t i = 0; i < keys.size() && i < kCapacity; ++i)
            if (keys[i] != 0) m_keys[count++].store(keys[i], std::memory_order_relaxed);
        for (size_t i = count; i < kCapacity; ++i) m_keys[i].store(0, std::memory_order_relaxed);
    }
    bool contains(uintptr_t key) const {
        for (const auto& entry : m_keys) {
            const int32_t code = entry.load(std::memory_order_relaxed);
            if (code == 0) return false;
            if (uintptr_t(uint32_t(code)) == key) return true;
        }
        return false;
    }
    std::vector<int32_t> codes() const {
        std::vector<int32_t> stored;
        any([&](int32_t code) {
            stored.push_back(code);
            return false;
        });
        return stored;
    }
    // Whether `f` holds for a code of the table.
    template <typename F>
    bool any(F f) const {
        for (const auto& entry : m_keys) {
            const int32_t code = entry.load(std::memory_order_relaxed);
            if (code == 0) return false;
            if (f(code)) return true;
        }
        return false;
    }

private:
    std::array<std::atomic<int32_t>, kCapacity> m_keys{};
};

}  // namespace qeli::interaction
