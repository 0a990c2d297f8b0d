// Helpers on the internal Japanese code and on Shift-JIS text as generation
// meets it: mixed code and Shift-JIS words, numbers written into Japanese,
// spacing around braced foreign text, and the conjugation-class kind of a
// Japanese word class.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ej {

// Kinds of Japanese word classes: 1 noun, 2 verb (the verb table), 3
// adjectival (the adjectival table), 4 adverb, 5 particle or case, 6 other.
enum ClassKind : int {
    kNounKind = 1,
    kVerbKind = 2,
    kAdjectivalKind = 3,
    kAdverbKind = 4,
    kParticleKind = 5,
    kOtherKind = 6,
};
ClassKind ClassKindOfName(std::string_view className);
// By the index of the class in the Japanese symbol list.
ClassKind ClassKindOf(int classIndex);
// By a conjugation class code; kOtherKind for an unknown code.
ClassKind ClassKindOfCode(int classCode);

// A number as code: ASCII digits become full-width digits and "-" a braced
// hyphen; a text of 100 bytes or more is cut to 100 bytes and "...".
std::string NumberTextToCode(std::string_view text);

// Whether a braced foreign word needs a space before or after it when it meets
// Japanese text.
bool NeedsSpaceBefore(std::string_view codeWord);
bool NeedsSpaceAfter(std::string_view codeWord);

// Shift-JIS helpers: a lead byte followed by a non-zero byte is one character.
// The characters in the first `bytes` bytes; none when a character crosses
// that end.
std::optional<std::size_t> SjisCharCount(std::string_view text, std::size_t bytes);
// The bytes of the first `characters` characters (all of the text at most).
std::size_t SjisByteLength(std::string_view text, std::size_t characters);
// The first lead byte before `end` without a valid trail byte; `end` if none.
std::size_t SjisFirstBadChar(std::string_view text, std::size_t end);
// The start of the last character of the first `length` bytes.
std::size_t SjisLastChar(std::string_view text, std::size_t length);
bool IsFullWidthDigit(std::string_view text);
// Every character an ASCII blank or a full-width space.
bool IsBlankText(std::string_view text);
// Searches stepping whole characters; an empty pattern is found at the end.
std::optional<std::size_t> SjisFindFirstChar(std::string_view text, std::string_view characters);
std::optional<std::size_t> SjisFindText(std::string_view text, std::string_view pattern);
std::optional<std::size_t> SjisFindChar(std::string_view text, std::string_view character);
std::string TrimFullWidthSpaces(std::string_view text);

}  // namespace ej
