// Sizes computed from numbers a file declares. As libspng's calculate_image_size does, every product
// and sum is checked for overflow, and the result against a limit, before anything is allocated or
// read with it: a reader never computes such a size with plain arithmetic.
#pragma once

#include <cstdint>
#include <optional>

namespace qeli::files {

// a × b and a + b, or nothing when the result does not fit in 64 bits.
constexpr std::optional<uint64_t> checkedProduct(uint64_t a, uint64_t b) {
    uint64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
    return out;
}

constexpr std::optional<uint64_t> checkedSum(uint64_t a, uint64_t b) {
    uint64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
    return out;
}

// Whether `count` bytes starting at `offset` lie within `total` bytes.
constexpr bool fitsWithin(uint64_t offset, uint64_t count, uint64_t total) {
    return offset <= total && count <= total - offset;
}

// The bytes of one row of `width` pixels of `bitsPerPixel` bits, padded to a multiple of `alignment`
// bytes (4 for BMP and DIB rows, 1 for packed rows).
constexpr std::optional<uint64_t> rowBytes(uint64_t width, uint64_t bitsPerPixel, uint64_t alignment) {
    auto bits = checkedProduct(width, bitsPerPixel);
    if (!bits || alignment == 0) return std::nullopt;
    uint64_t bytes = *bits / 8 + (*bits % 8 != 0);
    uint64_t units = bytes / alignment + (bytes % alignment != 0);
    return checkedProduct(units, alignment);
}

// The bytes of `height` such rows; nothing when a step overflows or the result is above `limit`.
constexpr std::optional<uint64_t> imageBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel,
                                             uint64_t alignment, uint64_t limit) {
    auto row = rowBytes(width, bitsPerPixel, alignment);
    auto all = row ? checkedProduct(*row, height) : std::nullopt;
    if (!all || *all > limit) return std::nullopt;
    return all;
}

}  // namespace qeli::files
