// Text rules at the engine's boundary: what the engine is given and how its
// words are found again in the caller's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The two box-drawing characters the engine would misread (84 B0, 84 B2)
// become the unassigned codes 81 B2 and 81 B3. Whole characters only: a
// trail byte 0x84 followed by B0 is another character pair.
std::string ReplaceBoxDrawingMarkers(std::string_view shiftJIS);

// The Shift-JIS text with every single-byte character in its full-width form,
// one wide character for each character of the text.
std::u16string FullWidthImage(std::string_view shiftJIS);

// How many characters of image, from `from`, the word covers; the separate
// voiced sound marks and tabs of the image are taken along. The rest of the
// image when it runs out first.
std::size_t MatchedLength(std::u16string_view word, std::u16string_view image, std::size_t from);

// Where each word of a translation stands in its text, in order: where the word before it
// ends when the words join up to the text, else at its next whole-word occurrence after that
// (the engine puts spaces between its words and capitalises the first); ASCII letters match
// without regard to case. npos for a word the text does not hold.
std::vector<std::size_t> PlaceWordsInText(std::u16string_view text,
                                          const std::vector<std::u16string>& words);

// The leading run of tab, LF, CR, space and U+3000 (each U+3000 as a space).
std::u16string LeadingWhiteSpace(std::u16string_view text);
bool IsAllAscii(std::u16string_view text);

// The UTF-16 offset of each code point of text, and the text's length last:
// the engine counts one character for each code point.
std::vector<std::size_t> CodePointOffsets(std::u16string_view text);

// Comparisons of dictionary names: ASCII letters without regard to case.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool HasSuffixIgnoringAsciiCase(std::u16string_view name, std::u16string_view suffix);
