// Between byte offsets of code page 932 texts (as the analysis counts) and UTF-16 offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text in code page 932; characters it lacks become its default character.
std::string ToSjis(std::u16string_view text);
std::u16string FromSjis(std::string_view text);

// For each byte offset 0..size of the code page 932 form of the text, the UTF-16 offset of the
// character that starts there or contains it.
std::vector<std::uint32_t> ByteToCharOffsets(std::u16string_view text);
// The same for a code page 932 text: a lead byte 0x81-0x9F or 0xE0-0xFC takes two bytes.
std::vector<std::uint32_t> ByteToCharOffsetsOfSjis(std::string_view sjis);
