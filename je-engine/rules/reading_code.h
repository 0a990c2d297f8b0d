// Reading code of dictionary entries: one byte per kana or symbol (katakana
// kept as the hiragana of the same sound, the "v" sounds as "b"), optionally
// behind a prefix between two 0x02 bytes, or 0x01 and a literal EUC-JP text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the prefix (when not empty) and the code of the EUC text; the number
// of bytes written, or -1 when a character has no code (output incomplete).
int reading_encode(const char* eucText, const char* prefix, std::string& output);
// Prefix, 0x01, text, ",", second text; returns the output's length.
int reading_literal_form(const char* text, const char* second, const char* prefix,
                         std::string& output);
// The EUC-JP text of a coded reading of `length` bytes; 0, or -1 when the
// prefix is not closed or a byte is no code (output as far as decoded).
int tw_decode_text(std::string& output, const std::uint8_t* coded, std::size_t length);
// The prefix text without its 0x02 bytes (empty when none); 0, or -1 when the
// closing 0x02 is missing.
int tw_marked_prefix(std::string& output, const std::uint8_t* coded, std::size_t length);
