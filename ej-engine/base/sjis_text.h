// Shift-JIS headword text: comparisons without case, suffix tests, white space
// and word splitting shared by the dictionaries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ej {

// A byte that begins a two-byte code-page-932 character.
constexpr bool IsSJISLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// Case folding touches ASCII letters only.
constexpr unsigned char FoldAsciiLower(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}
constexpr bool IsAsciiUpper(unsigned char byte) { return byte >= 'A' && byte <= 'Z'; }
constexpr bool IsAsciiLower(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }
// Bytes from 0x80 up are never white space.
constexpr bool IsAsciiSpace(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}
std::string LowerAscii(std::string_view text);
// The vowels of the affix patterns are A E I O U Y; the consonants the other
// ASCII letters.
constexpr bool IsVowelLetter(unsigned char byte) {
    switch (FoldAsciiLower(byte)) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 'y':
            return true;
        default:
            return false;
    }
}
constexpr bool IsConsonantLetter(unsigned char byte) {
    return IsAsciiLower(FoldAsciiLower(byte)) && !IsVowelLetter(byte);
}

// Three-way comparison of two byte ranges; trail bytes compare exactly.
int CompareSJISNoCase(const char* firstBegin, const char* firstEnd, const char* secondBegin,
                      const char* secondEnd);
// The same for a NUL-terminated string against a text, over at most n bytes.
int CompareSJISNoCaseN(const char* string, const char* text, std::size_t n);
// Headword order of the dictionaries.
int CompareHeadwords(const char* a, const char* b);
// A NUL-terminated text's first text.size() bytes (all of it when shorter)
// against the text, in headword order: what comparing the text with the
// beginning of a headword gives, without first measuring the headword.
int CompareSJISNoCaseBeginning(const char* terminated, std::string_view text);
// The same when the first `known` bytes of both are known to compare equal
// (known at most the text's length): only the bytes after them are compared.
int CompareSJISNoCaseBeginning(const char* terminated, std::string_view text, std::size_t known);

bool EqualSJISFoldUpper(const char* s, const char* t);
bool EqualSJISFoldUpperString(const char* s, const std::string& t);
bool EqualFirstWordNoCase(const char* a, const char* b);

enum class SuffixCase { Exact, FoldWordToLower };

// The one suffix test of the dictionaries: the offset at which `text` ends with
// `suffix`, provided that offset is a character boundary (a suffix never starts
// on the trail byte of a two-byte character). With FoldWordToLower the text's
// ASCII letters are lowered before comparing.
std::optional<std::size_t> FindSJISSuffix(std::string_view text, std::string_view suffix,
                                          SuffixCase mode = SuffixCase::Exact);
// The offset where a suffix of that length would begin, when it is a boundary.
std::optional<std::size_t> SJISSuffixStart(std::string_view text, std::size_t suffixLength);
bool EndsWithSJIS(std::string_view text, std::string_view suffix);
// The ending test of the unknown-word guesses: white space ends the word and
// its letters are lowered.
bool EndsWithSuffix(std::string_view word, std::string_view suffix);

bool EqualWideNoCase(const char16_t* a, std::size_t count, const char16_t* b, long n);
std::u16string CollapseWideWhitespace(std::u16string_view text);
std::string CollapseWhitespace(std::string_view text);
std::string TrimLeadingSpace(std::string_view text);
std::u16string WideStringHead(std::u16string_view text, std::size_t n);
std::u16string WideStringTail(std::u16string_view text, std::size_t i);
std::string SplitLastWord(std::string_view text, std::string& prefix);
std::string NthWordFromEnd(std::string_view text, int k);

// Skips ASCII white space, returns the following run of other bytes and moves
// the cursor after it; an empty string at the end of the text.
std::string ReadNextToken(const char*& cursor);

// The narrow (ANSI code page) text with its letters lowered through wide
// characters, so that trail bytes of two-byte characters stay untouched.
std::string LowerNarrowText(std::string_view text);

}  // namespace ej
