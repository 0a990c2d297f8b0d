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
    // Read in pieces of whole register sizes, largest first: a copy of an
    // odd size into the number goes through memory, where reading it whole
    // waits for the stores it spans.
    std::uint64_t bytes = 0;
    std::size_t at = 0;
    const auto take = [&]<typename Piece>(Piece) {
        if constexpr (sizeof(Piece) <= N) {
            if (at + sizeof(Piece) <= N) {
                Piece piece;
                std::memcpy(&piece, field + at, sizeof piece);
                bytes |= static_cast<std::uint64_t>(piece) << (8 * at);
                at += sizeof piece;
            }
        }
    };
    take(std::uint64_t{});
    take(std::uint32_t{});
    take(std::uint16_t{});
    take(std::uint8_t{});
    // A field of fewer than eight bytes has NUL bytes above it.
    length = std::min<std::size_t>(
        static_cast<std::size_t>(std::countr_zero(ZeroBytesFromFirst(bytes))) / 8, N);
    return bytes;
}

// The first answer of `piece` (a number, or -1 for none) for the field's
// eight-byte pieces in order, and where each begins; the last piece of a
// field whose size is no multiple of eight is padded with zeros, which end
// its text. -1 when no piece answers.
template <std::size_t N, typename Piece>
[[gnu::always_inline]] inline int FirstPieceAnswer(const char (&field)[N], Piece piece) {
    constexpr std::size_t kWhole = N / 8 * 8;
    for (std::size_t at = 0; at < kWhole; at += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, field + at, 8);
        if (const int answer = piece(bytes, at); answer >= 0) return answer;
    }
    if constexpr (kWhole < N) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, field + kWhole, N - kWhole);
        return piece(bytes, kWhole);
    }
    return -1;
}

// The length of a text field up to its first NUL (N when it holds none),
// read eight bytes at a time.
template <std::size_t N>
[[gnu::always_inline]] inline std::size_t FieldLength(const char (&field)[N]) {
    const int length = FirstPieceAnswer(field, [](std::uint64_t bytes, std::size_t at) {
        const std::uint64_t zero = ZeroBytesFromFirst(bytes);
        return zero == 0 ? -1 : static_cast<int>(at) + std::countr_zero(zero) / 8;
    });
    // The padding's zeros may lie past the field.
    return length < 0 ? N : std::min(N, static_cast<std::size_t>(length));
}

// A field's text up to its first NUL (all N bytes when it holds none).
template <std::size_t N>
[[gnu::always_inline]] inline std::string_view FieldText(const char (&field)[N]) {
    return {field, FieldLength(field)};
}

// Whether byte `c` (not NUL) comes before the first NUL of a text field,
// read eight bytes at a time.
template <std::size_t N>
[[gnu::always_inline]] inline bool FieldHolds(const char (&field)[N], char c) {
    const std::uint64_t spread = 0x0101010101010101ull * static_cast<std::uint8_t>(c);
    // 1 found, 0 ended without it, -1 neither: the lowest bit of each mask is exact.
    return FirstPieceAnswer(field, [spread](std::uint64_t bytes, std::size_t) {
               const std::uint64_t zero = ZeroBytesFromFirst(bytes);
               const std::uint64_t same = ZeroBytesFromFirst(bytes ^ spread);
               if (same != 0 && (zero == 0 || std::countr_zero(same) < std::countr_zero(zero)))
                   return 1;
               return zero != 0 ? 0 : -1;
           }) == 1;
}

// Whether two short texts hold the same bytes: compared in place, eight at a
// time, without a call.
[[gnu::always_inline]] inline bool SameShortText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t at = 0;
    for (; at + 8 <= a.size(); at += 8) {
        std::uint64_t mine;
        std::uint64_t theirs;
        std::memcpy(&mine, a.data() + at, 8);
        std::memcpy(&theirs, b.data() + at, 8);
        if (mine != theirs) return false;
    }
    // The last bytes in at most three pieces.
    const std::size_t rest = a.size() - at;
    const auto same = [&]<typename Piece>(Piece) {
        Piece mine;
        Piece theirs;
        std::memcpy(&mine, a.data() + at, sizeof mine);
        std::memcpy(&theirs, b.data() + at, sizeof theirs);
        at += sizeof mine;
        return mine == theirs;
    };
    return (!(rest & 4) || same(std::uint32_t{})) && (!(rest & 2) || same(std::uint16_t{})) &&
           (!(rest & 1) || same(std::uint8_t{}));
}

}  // namespace je
