// Tests on eight bytes of text at once, one byte of the text in each byte of
// a number: lookups and the rewriting chain read most words, which are ASCII,
// eight bytes at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ej {

namespace eight_bytes {

constexpr std::size_t kBytes = sizeof(std::uint64_t);
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x80 * kOnes;

// Loads put a text's first byte in the low byte of the number.
static_assert(std::endian::native == std::endian::little);

// Eight bytes of a text in memory order.
inline std::uint64_t Load(const char* text) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// The first n bytes of a text (n below eight) and zeros after them, read in
// loads that stay within the text: most words are that short.
inline std::uint64_t LoadShort(const char* text, std::size_t n) {
    if (n >= sizeof(std::uint32_t)) {
        std::uint32_t first, last;
        std::memcpy(&first, text, sizeof first);
        std::memcpy(&last, text + n - sizeof last, sizeof last);
        return std::uint64_t{first} | std::uint64_t{last} << 8 * (n - sizeof last);
    }
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i)
        bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << 8 * i;
    return bytes;
}

// The first n bytes of a text, at most eight, padded with zeros.
inline std::uint64_t LoadUpTo8(const char* text, std::size_t n) {
    return n >= kBytes ? Load(text) : LoadShort(text, n);
}

// Whether the test holds for some eight bytes of the text: one short load
// below eight bytes (the test must take its zero padding for no match), else
// loads `stride` bytes apart and a last one at the text's last eight, so a
// pattern of up to 9 - stride bytes lies whole in one of them.
template <class Test>
bool AnyWindow(std::string_view text, std::size_t stride, Test test) {
    const std::size_t n = text.size();
    const char* p = text.data();
    if (n < kBytes) return test(LoadShort(p, n));
    const std::size_t last = n - kBytes;
    for (std::size_t at = 0; at < last; at += stride) {
        if (test(Load(p + at))) return true;
    }
    return test(Load(p + last));
}

// Bytes in memory order as a number whose high byte is the first.
constexpr std::uint64_t BigEndian(std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytes);
    return bytes;
}

// No byte from 0x80.
constexpr bool AllAscii(std::uint64_t bytes) { return (bytes & kHighBits) == 0; }

// Whether some byte is below the limit (at most 0x80).
constexpr bool HasByteBelow(std::uint64_t bytes, unsigned char limit) {
    return ((bytes - limit * kOnes) & ~bytes & kHighBits) != 0;
}
constexpr bool HasZeroByte(std::uint64_t bytes) { return HasByteBelow(bytes, 1); }

// The high bit of each byte that is zero (exact, unlike the tests above,
// whose borrows may mark a byte after a zero byte).
constexpr std::uint64_t ZeroBytes(std::uint64_t bytes) {
    return ~(((bytes & ~kHighBits) + ~kHighBits) | bytes) & kHighBits;
}
// The high bit of each byte equal to c.
constexpr std::uint64_t BytesEqualTo(std::uint64_t bytes, char c) {
    return ZeroBytes(bytes ^ static_cast<unsigned char>(c) * kOnes);
}

// Eight bytes of ASCII (no byte from 0x80) with 'A' to 'Z' lowered.
constexpr std::uint64_t FoldAscii(std::uint64_t bytes) {
    const std::uint64_t fromA = (bytes + (0x80 - 'A') * kOnes) & kHighBits;
    const std::uint64_t pastZ = (bytes + (0x80 - 'Z' - 1) * kOnes) & kHighBits;
    return bytes | (fromA & ~pastZ) >> 2;
}

// One step of the hashes of texts taken eight bytes at a time: the next
// eight bytes mixed into the hash so far.
constexpr std::uint64_t MixHash(std::uint64_t hash, std::uint64_t bytes) {
    hash = (hash ^ bytes) * 0x9FB21C651E98DF25ull;
    return hash ^ hash >> 29;
}

// Whether two texts are the same, without a call for the short words that a
// search compares most.
inline bool Same(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < kBytes) return LoadShort(a.data(), n) == LoadShort(b.data(), n);
    for (std::size_t i = 0; i + kBytes < n; i += kBytes) {
        if (Load(a.data() + i) != Load(b.data() + i)) return false;
    }
    return Load(a.data() + n - kBytes) == Load(b.data() + n - kBytes);
}

// How many bytes from the text's start lie below 0x80.
inline std::size_t AsciiBeginning(std::string_view text) {
    const std::size_t n = text.size();
    const char* p = text.data();
    std::size_t ascii = 0;
    if (n < kBytes) {
        if (AllAscii(LoadShort(p, n))) return n;
    } else {
        while (ascii + kBytes <= n && AllAscii(Load(p + ascii))) ascii += kBytes;
        // The last bytes in a load that overlaps the ones before.
        if (ascii + kBytes > n && AllAscii(Load(p + n - kBytes))) return n;
    }
    while (ascii < n && (static_cast<unsigned char>(p[ascii]) & 0x80) == 0) ++ascii;
    return ascii;
}

}  // namespace eight_bytes

}  // namespace ej
