// Short text fields and keys read eight bytes at a time: one byte of the
// text in each byte of a number, the first byte in the low one.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace je {

static_assert(std::endian::native == std::endian::little);

// The high bit of each zero byte. The lowest bit set is exact: it marks the
// first zero byte in memory order; a borrow may mark bytes after it.
constexpr std::uint64_t ZeroBytesFromFirst(std::uint64_t bytes) {
    return (bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull;
}

// A field of at most eight bytes in one piece, zeros above it, and its
// length up to its first NUL (N when it holds none).
template <std::size_t N>
[[gnu::always_inline]] inline std::uint64_t LoadField(const char (&field)[N], std::size_t& length) {
    static_assert(N <= sizeof(std::uint64_t));
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, field, N);
    // A field of fewer than eight bytes has NUL bytes above it.
    length = std::min<std::size_t>(
        static_cast<std::size_t>(std::countr_zero(ZeroBytesFromFirst(bytes))) / 8, N);
    return bytes;
}

// A field's text up to its first NUL (all N bytes when it holds none), read
// eight bytes at a time: most are a few bytes of a longer field.
template <std::size_t N>
[[gnu::always_inline]] inline std::string_view FieldText(const char (&field)[N]) {
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= N; at += sizeof(std::uint64_t)) {
        std::uint64_t bytes;
        std::memcpy(&bytes, field + at, sizeof bytes);
        if (const std::uint64_t zeros = ZeroBytesFromFirst(bytes))
            return {field, at + static_cast<std::size_t>(std::countr_zero(zeros)) / 8};
    }
    while (at < N && field[at] != '\0') ++at;
    return {field, at};
}

}  // namespace je
