// Packed semantic-pattern texts of the target-word data: recurring sequences
// stored as 0x80 and their number behind a big-endian length that counts
// itself. Also the big-endian readers of the dictionary and rule data.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest packed form, length bytes included.
inline constexpr std::size_t kPackedTextLimit = 256;

// 0, or 1 when the packed form would not fit in 256 bytes (output incomplete).
// `output` holds at least kPackedTextLimit bytes.
int sem_text_pack(const char* text, std::uint8_t* output);
// Unpacks into `output` of `limit` bytes, NUL-terminated; -1 when the text
// with its NUL does not fit (or the packed form is malformed), else 0. The
// packed form is read no further than `packedSize` bytes.
int sem_text_unpack(char* output, const std::uint8_t* packed, std::size_t packedSize,
                    std::size_t limit);
// Unpacking without a limit of its own: the caller's buffer size still bounds it.
int sem_pattern_match(char* output, std::size_t outputSize, const std::uint8_t* packed,
                      std::size_t packedSize);

std::uint16_t get_be16(const std::uint8_t* bytes);
// The low 7 bits of the first byte and the second byte; the flag is bit 7.
std::uint16_t get_be15_flag(const std::uint8_t* bytes, int* flag);
