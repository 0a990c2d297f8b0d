// Unsigned integers in a byte buffer in a fixed byte order, whatever the
// machine's: the file formats store little-endian values (the tagged record
// file and the example archive big-endian). The pointers need no alignment.
// The byte loops are unrolled, so that the compiler makes each value one load
// or store (and a byte swap where the orders differ): readers of the
// dictionaries call them in their inner loops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace byte_order {

// `Size` bytes hold the value; fewer than T has for values such as 24-bit
// ones.
template <typename T, std::size_t Size = sizeof(T), typename Byte>
constexpr T LoadLittle(const Byte* bytes) {
    static_assert(std::is_unsigned_v<T> && sizeof(Byte) == 1 && Size <= sizeof(T));
    T value = 0;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Size; ++i)
        value |= static_cast<T>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    return value;
}

template <typename T, typename Byte>
constexpr T LoadBig(const Byte* bytes) {
    static_assert(std::is_unsigned_v<T> && sizeof(Byte) == 1);
    T value = 0;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value << 8) | static_cast<T>(static_cast<std::uint8_t>(bytes[i]));
    return value;
}

// Stores the low `Size` bytes of the value.
template <typename T, std::size_t Size = sizeof(T), typename Byte>
constexpr void StoreLittle(Byte* bytes, T value) {
    static_assert(std::is_unsigned_v<T> && sizeof(Byte) == 1 && Size <= sizeof(T));
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<Byte>(static_cast<std::uint8_t>(value >> (8 * i)));
}

template <typename T, typename Byte>
constexpr void StoreBig(Byte* bytes, T value) {
    static_assert(std::is_unsigned_v<T> && sizeof(Byte) == 1);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<Byte>(static_cast<std::uint8_t>(value >> (8 * (sizeof(T) - 1 - i))));
}

template <typename Byte>
constexpr std::uint16_t LoadLittle16(const Byte* bytes) {
    return LoadLittle<std::uint16_t>(bytes);
}
template <typename Byte>
constexpr std::uint32_t LoadLittle24(const Byte* bytes) {
    return LoadLittle<std::uint32_t, 3>(bytes);
}
template <typename Byte>
constexpr std::uint32_t LoadLittle32(const Byte* bytes) {
    return LoadLittle<std::uint32_t>(bytes);
}
template <typename Byte>
constexpr std::uint64_t LoadLittle64(const Byte* bytes) {
    return LoadLittle<std::uint64_t>(bytes);
}
template <typename Byte>
constexpr std::uint16_t LoadBig16(const Byte* bytes) {
    return LoadBig<std::uint16_t>(bytes);
}
template <typename Byte>
constexpr std::uint32_t LoadBig32(const Byte* bytes) {
    return LoadBig<std::uint32_t>(bytes);
}
template <typename Byte>
constexpr void StoreLittle16(Byte* bytes, std::uint16_t value) {
    StoreLittle(bytes, value);
}
template <typename Byte>
constexpr void StoreLittle24(Byte* bytes, std::uint32_t value) {
    StoreLittle<std::uint32_t, 3>(bytes, value);
}
template <typename Byte>
constexpr void StoreLittle32(Byte* bytes, std::uint32_t value) {
    StoreLittle(bytes, value);
}
template <typename Byte>
constexpr void StoreLittle64(Byte* bytes, std::uint64_t value) {
    StoreLittle(bytes, value);
}
template <typename Byte>
constexpr void StoreBig16(Byte* bytes, std::uint16_t value) {
    StoreBig(bytes, value);
}
template <typename Byte>
constexpr void StoreBig32(Byte* bytes, std::uint32_t value) {
    StoreBig(bytes, value);
}

// IEEE 754 single-precision values, stored as their bit pattern.
template <typename Byte>
constexpr float LoadLittleFloat32(const Byte* bytes) {
    return std::bit_cast<float>(LoadLittle32(bytes));
}
template <typename Byte>
constexpr void StoreLittleFloat32(Byte* bytes, float value) {
    StoreLittle32(bytes, std::bit_cast<std::uint32_t>(value));
}

// Integers at an offset of a buffer, for readers that walk a table by
// offsets. A value that does not lie whole inside the buffer is
// std::out_of_range, never a read or write past it: the reader's own checks
// should refuse such an offset first, with its format's error.
inline std::size_t CheckedOffset(std::size_t bufferSize, std::size_t at, std::size_t size) {
    if (at > bufferSize || size > bufferSize - at)
        throw std::out_of_range("byte_order: a value beyond the end of its buffer");
    return at;
}
inline std::uint16_t LoadLittle16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LoadLittle16(bytes.data() + CheckedOffset(bytes.size(), at, 2));
}
inline std::uint32_t LoadLittle32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LoadLittle32(bytes.data() + CheckedOffset(bytes.size(), at, 4));
}
inline std::uint16_t LoadBig16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LoadBig16(bytes.data() + CheckedOffset(bytes.size(), at, 2));
}
// out.size() values one after another from `at`, the run checked once.
inline void LoadLittle32Run(std::span<const std::uint8_t> bytes, std::size_t at,
                            std::span<std::uint32_t> out) {
    if (out.size() > bytes.size() / 4)
        throw std::out_of_range("byte_order: a value beyond the end of its buffer");
    const std::uint8_t* from = bytes.data() + CheckedOffset(bytes.size(), at, 4 * out.size());
    for (std::uint32_t& value : out) {
        value = LoadLittle32(from);
        from += 4;
    }
}
inline void StoreLittle16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    StoreLittle16(bytes.data() + CheckedOffset(bytes.size(), at, 2), value);
}
inline void StoreLittle32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    StoreLittle32(bytes.data() + CheckedOffset(bytes.size(), at, 4), value);
}

// The value's bytes, lowest first, appended to a byte container (std::string,
// std::vector<std::uint8_t>, ...): `Size` of them, fewer than T has for values
// such as 24-bit ones.
template <typename T, std::size_t Size = sizeof(T), class Container>
void AppendLittle(Container& out, T value) {
    static_assert(std::is_unsigned_v<T> && Size <= sizeof(T));
    using Byte = typename Container::value_type;
    static_assert(sizeof(Byte) == 1);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Size; ++i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

// UTF-16 text of the given number of code units, as files and blobs store it.
template <typename Byte>
std::u16string LoadUtf16Little(const Byte* bytes, std::size_t units) {
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) text[i] = LoadLittle<std::uint16_t>(bytes + 2 * i);
    return text;
}
template <typename Byte>
std::u16string LoadUtf16Big(const Byte* bytes, std::size_t units) {
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) text[i] = LoadBig<std::uint16_t>(bytes + 2 * i);
    return text;
}
// Writes 2 * text.size() bytes.
template <typename Byte>
void StoreUtf16Little(Byte* bytes, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        StoreLittle<std::uint16_t>(bytes + 2 * i, text[i]);
}

}  // namespace byte_order
